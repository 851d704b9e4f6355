// Import/export of the framework library's bodies (VorlaGUILib64.dll).
// The library itself is built with VORLAGUILIB_BUILD; everything else imports.
// Native (non-Windows) builds of the pure code link the bodies statically.
#pragma once

#if defined(_WIN32) && !defined(VORLA_STATIC)
#  if defined(VORLAGUILIB_BUILD)
#    define VORLA_API __declspec(dllexport)
#  else
#    define VORLA_API __declspec(dllimport)
#  endif
#else
#  define VORLA_API
#endif

/* Build configuration of expat as the framework library uses it. */
#ifndef VORLA_EXPAT_CONFIG_H
#define VORLA_EXPAT_CONFIG_H

#define BYTEORDER 1234
#define HAVE_MEMMOVE 1
#define XML_CONTEXT_BYTES 1024
#define XML_DTD 1
#define XML_GE 1
#define XML_NS 1

#ifndef _WIN32
#  define HAVE_GETRANDOM 1
#endif

#endif

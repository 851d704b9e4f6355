// Reading the plug-in's XML descriptions: the container's resource parsed into an element tree,
// and the small text readers that every description reader shares.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ControlParam.h"
#include "PluginInstance.h"
#include "ProcessCode.h"
#include "ResContainer.h"
#include "VorlaTypes.h"
#include "voXML.h"

namespace voDesc {

// Parses resource (type, id) of the container; 0, or kAlgDescriptionMissing when the container
// has no such resource, kAlgDescriptionMalformed when it does not parse or its root is not
// rootName.
long Read(const VTResContainerType* container, VCFourCC type, short id, const char* rootName,
          std::unique_ptr<voXML::CXMLElement>& root);

// As Read, with the tree shared by every reader of the same bytes and kept while the process
// lives: a description that each instance reads is parsed once.
long ReadShared(const VTResContainerType* container, VCFourCC type, short id, const char* rootName,
                std::shared_ptr<const voXML::CXMLElement>& root);

std::string Trimmed(const std::string& text);
// The element's text, trimmed.
std::string Text(const voXML::CXMLElement* element);
// The trimmed text of the first child of that name; empty when there is none.
std::string ChildText(const voXML::CXMLElement* element, const char* name);
// The whole trimmed text is one number.
bool ParseNumber(const std::string& text, double& value);
// The child's text as a number; a missing child leaves the value and answers true.
bool ReadNumber(const voXML::CXMLElement* element, const char* name, double& value);
// Exactly four characters, the first one in the most significant byte.
bool ParseFourCC(const std::string& text, VCFourCC& code);

// Adds a child element with the text (none when it is empty); answers the child.
voXML::CXMLElement* AddText(voXML::CXMLElement* parent, const char* name, const std::string& text = "");
// A number as text that reads back to the same double.
std::string NumberText(double value);

} // namespace voDesc

class VCParamExtension;

namespace voDesc {

typedef std::map<std::string, DisplayFunc> DisplayFunctions;
typedef std::map<std::string, VCParamExtension* (*)()> ExtensionFactories;

// The parameter list ("Parameter_List"): one record per Parameter element, in document order. A
// Parameter with a Parent starts from the parent's declaration; each child element it gives
// replaces the inherited one of that name. Display functions and extension classes that the maps
// do not know stay unresolved (their names are kept). On failure the vector is left empty.
long ReadParameterList(const voXML::CXMLElement& root, const DisplayFunctions& displays,
                       const ExtensionFactories& extensions, std::vector<sCONTROL_PARAM>& params);

// The meter classes that the library knows by ExtensionClass Type.
void AddExtensionFactories(ExtensionFactories& factories);

// The component descriptions ("XCLI" 1001, then the defaults of "XCLI" 1000): the process-code
// descriptions that the component's match names, in match order, the final one current.
long ReadComponents(const VTResContainerType* container, const VorlaComponentInfo& component,
                    CProcessCodeManager& manager);

} // namespace voDesc

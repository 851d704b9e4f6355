// A small plug-in for the algorithm-base tests: its descriptions live in a container of their own.
#pragma once

#include <memory>
#include <string>

#include "Algorithm.h"

namespace smallplugin {

// The values are the positions of the Parameter elements in kParameters, counted from 0, so an
// entry added or moved in one has to be added or moved in the other. kCount is one past the last
// index.
enum Param : unsigned long
{
    kSwitch = 0,  // toggle 0..2, three positions
    kGain = 1,    // linear -9..9 dB, step 0.1
    kFreq = 2,    // logarithmic 16..22000 Hz, kept out of presets
    kText = 3,    // label, not savable
    kVuLeft = 4,  // meter, not savable
    kVuRight = 5, // the same meter by inheritance
    kCount = 6,
};

// The type is pasted between the tags without escaping, so it has to be text that can stand in XML
// as it is. The default is the same text as the type code in Component().
inline std::string Algorithm(const char* type = "TEST")
{
    return std::string("<cALGORITHMs><cALGORITHM><AlgType>") + type +
           "</AlgType><AlgName>Small</AlgName><PluginName>Small Plugin</PluginName>"
           "<UndoLevel>5</UndoLevel></cALGORITHM></cALGORITHMs>";
}

// The entries differ on purpose in form: initial values come as RealWorld, double and state, TEXT
// has neither scale nor initial value, and VU_R has nothing but its Parent, so VU_L must stay in
// the list under that name.
const char kParameters[] = R"(<Parameter_List>
  <Parameter Name="SWITCH">
    <Scale><Minimum>0</Minimum><Maximum>2</Maximum><Resolution>3</Resolution><ScaleType>toggle</ScaleType></Scale>
    <InitialValue Type="RealWorld">1</InitialValue>
    <Label>Switch</Label>
    <DisplayFunction>DisplayState</DisplayFunction>
  </Parameter>
  <Parameter Name="GAIN">
    <Scale><Minimum>-9</Minimum><Maximum>9</Maximum><Resolution>0.1</Resolution><ScaleType>linear</ScaleType></Scale>
    <ResetValue Type="RealWorld">0</ResetValue>
    <InitialValue Type="double">0.5</InitialValue>
    <Units>dB</Units>
    <DisplayFunction>DisplayFloat1</DisplayFunction>
  </Parameter>
  <Parameter Name="FREQ">
    <Scale><Minimum>16</Minimum><Maximum>22000</Maximum><Resolution>1</Resolution><ScaleType>logarithmic</ScaleType></Scale>
    <InitialValue Type="RealWorld">1000</InitialValue>
    <DisplayFunction>DisplayFloat0</DisplayFunction>
    <Flags><DontSaveToPreset/></Flags>
  </Parameter>
  <Parameter Name="TEXT">
    <Label>Some text</Label>
    <DisplayFunction>DisplayIgnore</DisplayFunction>
    <Flags><NotSavable/><DontSaveToPreset/></Flags>
  </Parameter>
  <Parameter Name="VU_L">
    <Scale><Minimum>-30</Minimum><Maximum>0</Maximum><Resolution>0.1</Resolution><ScaleType>linear</ScaleType></Scale>
    <InitialValue Type="state">0</InitialValue>
    <DisplayFunction>DisplayVuHold</DisplayFunction>
    <Flags><NotSavable/></Flags>
    <ExtensionClass Type="MeterWithClip">
      <Description><Orientation>BottomLeft</Orientation><MeterType>Output</MeterType></Description>
      <Dsp><ReadResetVal Type="Native">-1.0</ReadResetVal><ReadResetVal Type="DSP">0.0</ReadResetVal></Dsp>
      <Clip><ClipLevel>0.999999</ClipLevel></Clip>
    </ExtensionClass>
  </Parameter>
  <Parameter Name="VU_R" Parent="VU_L"/>
</Parameter_List>)";

// A container with the algorithm description and the parameter list given.
inline std::unique_ptr<VTResContainerType> Container(const std::string& parameters = kParameters,
                                                     const char* type = "TEST")
{
    // The caller owns the container. The GUI tests pass on its raw pointer and declare it before
    // the objects that receive it, so it is destroyed after them.
    std::unique_ptr<VTResContainerType> container(new VTResContainerType);
    container->SetResource(VCFourCC(VFourCCValue("XALG")), 1001, Algorithm(type));
    // No GUI description is stored here; a test that wants one adds an XGUI resource itself before
    // it creates the GUI.
    container->SetResource(VCFourCC(VFourCCValue("XPRM")), 1000, parameters);
    return container;
}

inline VorlaComponentInfo Component()
{
    // The subtype SMLL is the code that the SubComp lists in the GUI description tests name, so
    // changing it here makes those views go unfound.
    VorlaComponentInfo component;
    component.m_type = VCFourCC(VFourCCValue("TEST"));
    component.m_subType = VCFourCC(VFourCCValue("SMLL"));
    return component;
}

} // namespace smallplugin

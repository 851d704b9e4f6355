// Preset headers, payloads, the factory presets of the preset resource and the Save menu.
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Algorithm.h"
#include "PresetModel.h"
#include "SmallPlugin.h"

#ifdef _WIN32
#include <windows.h>
#endif

using namespace smallplugin;

namespace {

// The tests address these presets by position, 0 to 4, so moving or inserting one shifts the
// indexes. Each stands for one case: Sync has a plug-in-specific block and the read-only mark,
// Loud a full row ending in an absent value, Foreign another GenericType, Broken a value that is
// no number, and Partial a row that starts with an absent value.
const char kPresets[] = R"(<PresetXMLTree version="1">
  <Preset Name="Sync" GenericType="TEST">
    <PresetHeader><PluginName>Small Plugin</PluginName><ReadOnly>true</ReadOnly></PresetHeader>
    <PresetData Setup="CURRENT"><PluginSpecific DataType="NoData" TagID="0" TagName="SyncToSystem"/></PresetData>
  </Preset>
  <Preset Name="Loud" GenericType="TEST">
    <PresetHeader><PluginName>Small Plugin</PluginName><PluginVersion>1.2</PluginVersion></PresetHeader>
    <PresetData Setup="CURRENT"><Parameters Type="RealWorld">2 -3.5 5000 1 -7 *</Parameters></PresetData>
  </Preset>
  <Preset Name="Foreign" GenericType="ABCD">
    <PresetData><Parameters Type="RealWorld">1</Parameters></PresetData>
  </Preset>
  <Preset Name="Broken" GenericType="TEST">
    <PresetData><Parameters Type="RealWorld">1 x</Parameters></PresetData>
  </Preset>
  <Preset Name="Partial" GenericType="TEST">
    <PresetData><Parameters Type="RealWorld">* -3.5</Parameters></PresetData>
  </Preset>
</PresetXMLTree>)";

// Records each parameter id it is notified of, in order, so a test can compare the whole list and
// see both a missing and a surplus notification.
class Plugin : public cALGORITHM
{
public:
    explicit Plugin(VTResContainerType* container) : cALGORITHM(Component(), container) {}
    long ParamChangedSelf(unsigned long param) override
    {
        changed.push_back(param);
        return 0;
    }
    std::vector<unsigned long> changed;
};

class FactoryPresets : public ::testing::Test
{
protected:
    FactoryPresets() : container(WithPresets()), plugin(container.get()), manager(&plugin) {}

    static std::unique_ptr<VTResContainerType> WithPresets()
    {
        auto c = Container();
        // The resource goes in before the container reaches the plug-in and the manager, which
        // find the presets through it.
        c->SetResource(VCFourCC(VFourCCValue("XPST")), 1000, kPresets);
        return c;
    }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. A failed
    // lookup therefore still returns, with a null pointer, and a caller has to check before it
    // dereferences. The tests do not delete the preset, which belongs to the manager.
    CPresetInfo* Preset(unsigned long index)
    {
        CPresetInfo* preset = nullptr;
        EXPECT_EQ(0, manager.GetFactoryPreset(CPublicAlg(&plugin), &preset, index));
        return preset;
    }

    // Members are built in the order of declaration and destroyed in reverse. The plug-in takes a
    // raw pointer to the container and the manager one to the plug-in, so this order has to stay.
    std::unique_ptr<VTResContainerType> container;
    Plugin plugin;
    CPresetsManager manager;
};

// Fills the values alone: the owner is null, and the count and the marks keep their defaults.
sPresetData Payload(std::vector<double> values)
{
    sPresetData payload(nullptr);
    payload.m_values = values;
    return payload;
}

TEST(PresetPayloads, SameDataComparesLeadingFieldsXmlValuesOfTheShorterListAndBlocks)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Holds its payloads by value, so pushing a case copies both of them with their XML and
    // blocks.
    struct Case
    {
        const char* what;
        sPresetData a;
        sPresetData b;
        bool same;
    };
    std::vector<Case> cases;
    // The comparison stops at the end of the shorter list: 1, 2, 3 match the first three of 1, 2,
    // 3, 4, 5, and the remaining 4 and 5 are not looked at. A result of true therefore does not
    // mean equal lengths.
    cases.push_back({"3 and 5 values, equal in the first 3", Payload({1, 2, 3}), Payload({1, 2, 3, 4, 5}), true});
    // NaN compares unequal to itself, so a payload that holds one is not even the same as its own
    // copy.
    cases.push_back({"a NaN in both at one place", Payload({1, nan}), Payload({1, nan}), false});
    cases.push_back({"one value differs", Payload({1, 2}), Payload({1, 2.5}), false});
    // From here on both sides start out equal and one thing in b is changed, so a result of false
    // can come from that change alone.
    Case setup{"another setup field", Payload({1}), Payload({1}), false};
    setup.b.m_setup = 1;
    cases.push_back(setup);
    Case marks{"marks, count, string and owner are not compared", Payload({1}), Payload({1}), true};
    marks.b.m_absent = {1};
    marks.b.m_numParameters = 9;
    marks.b.m_valueType = "State";
    cases.push_back(marks);
    Case xml{"different plug-in-specific XML", Payload({1}), Payload({1}), false};
    xml.b.m_pluginSpecificXML.AddChild(new voXML::CXMLElement("Extra", ""));
    cases.push_back(xml);
    Case blocks{"one block more", Payload({1}), Payload({1}), false};
    blocks.b.m_pluginSpecific.push_back(new sPluginSpecific);
    cases.push_back(blocks);
    Case descriptors{"blocks with other descriptors", Payload({1}), Payload({1}), false};
    descriptors.a.m_pluginSpecific.push_back(new sPluginSpecific);
    descriptors.b.m_pluginSpecific.push_back(new sPluginSpecific);
    // Both sides hold one block, so comparing the number of blocks is not enough; the descriptors
    // inside have to be compared too.
    descriptors.b.m_pluginSpecific[0]->GetDescriptorMap().push_back(VCAttribute("TagID", "1"));
    cases.push_back(descriptors);

    for (const Case& c : cases) {
        EXPECT_EQ(c.same, sPresetData::IsSameData(c.a, c.b)) << c.what;
        // Swapping the arguments shows that the result does not depend on which side has the
        // shorter list or the extra block.
        EXPECT_EQ(c.same, sPresetData::IsSameData(c.b, c.a)) << c.what;
    }
}

TEST(PresetPayloads, AssignmentCopiesEveryFieldAndTheBlocksDeeply)
{
    CPresetInfo owner;
    // A real owner, so that the last check can tell a copied owner from the target's initial null.
    sPresetData source(&owner);
    source.m_setup = 1;
    source.m_version = 3;
    source.m_pluginSpecific.push_back(new sPluginSpecific);
    source.m_pluginSpecific[0]->GetDescriptorMap().push_back(VCAttribute("TagID", "7"));
    source.m_pluginSpecificXML.AddChild(new voXML::CXMLElement("Extra", "x"));
    source.m_numParameters = 2;
    source.m_values = {1.5, 2.5};
    source.m_absent = {0, 1};
    source.m_controlData.push_back(sPresetControlData{"knob", 1, 2, 3});
    source.m_valueType = "RealWorld";
    source.m_reserved = 9;

    sPresetData target(nullptr);
    // Two blocks here against one in the source: a count of 1 after the assignment means
    // replacement, where appending would give 3.
    target.m_pluginSpecific.push_back(new sPluginSpecific);  // replaced, not leaked
    target.m_pluginSpecific.push_back(new sPluginSpecific);
    target = source;
    // Self-assignment has to leave the target whole. An assignment that freed its blocks before
    // copying would read freed memory here.
    target = target;
    // This comparison skips the marks, the count, the value type and the owner and stops at the
    // shorter value list, so those fields are checked one by one below.
    EXPECT_TRUE(sPresetData::IsSameData(source, target));
    EXPECT_EQ(1, target.m_setup);
    EXPECT_EQ(3, target.m_version);
    ASSERT_EQ(1u, target.GetNumPluginSpecific());
    // A different pointer with equal content is what makes the copy deep; a shared block would be
    // freed by both payloads.
    EXPECT_NE(source.m_pluginSpecific[0], target.m_pluginSpecific[0]) << "a block of its own";
    EXPECT_TRUE(sPluginSpecific::IsSameData(*source.m_pluginSpecific[0], *target.m_pluginSpecific[0]));
    ASSERT_EQ(1u, target.m_pluginSpecificXML.GetChildren().size());
    EXPECT_NE(source.m_pluginSpecificXML.GetChildren()[0], target.m_pluginSpecificXML.GetChildren()[0]);
    EXPECT_EQ(2u, target.GetNumParametersData());
    EXPECT_EQ(source.m_values, target.m_values);
    EXPECT_EQ(source.m_absent, target.m_absent);
    ASSERT_EQ(1u, target.m_controlData.size());
    EXPECT_EQ("knob", target.m_controlData[0].m_name);
    EXPECT_EQ(3, target.m_controlData[0].m_flags);
    EXPECT_EQ("RealWorld", target.m_valueType);
    EXPECT_EQ(9, target.m_reserved);
    // Plain assignment takes the owner over as it is. Copying a whole CPresetInfo differs: there
    // the payload's owner becomes the new preset.
    EXPECT_EQ(&owner, target.m_owner);
}

TEST(PresetHeaders, PayloadsAppendAndCopyDeeplyAndFlagsWrapAt32)
{
    CPresetInfo preset;
    sPresetData* first = new sPresetData(&preset);
    sPresetData* second = new sPresetData(&preset);
    first->m_values = {1.0};
    // Despite its name, SetPresetData appends: the second call leaves the first payload in place.
    // The preset keeps the very pointers it is given, and the test does not delete them.
    preset.SetPresetData(first);
    preset.SetPresetData(second);
    ASSERT_EQ(2u, preset.GetPresetDataVec()->size());
    EXPECT_EQ(first, (*preset.GetPresetDataVec())[0]);
    EXPECT_EQ(second, (*preset.GetPresetDataVec())[1]);

    CPresetInfo copy(preset);
    ASSERT_EQ(2u, copy.GetPresetDataVec()->size());
    EXPECT_NE(first, (*copy.GetPresetDataVec())[0]);
    // The copied payload has to point back to the copy. Keeping the old owner would leave it
    // dangling once the original preset is gone.
    EXPECT_EQ(&copy, (*copy.GetPresetDataVec())[0]->m_owner);
    EXPECT_EQ(1.0, (*copy.GetPresetDataVec())[0]->m_values.at(0));

    // The flag number is taken modulo 32: 33 - 32 = 1, the bit of ePresetLoadPluginSpecific.
    // Clearing the load flags below therefore clears flag 33 as well.
    preset.SetFlag(static_cast<EPresetInfoFlags>(33), true);
    EXPECT_TRUE(preset.GetFlag(ePresetLoadPluginSpecific)) << "flag 33 is bit 1";
    preset.SetAllLoadFlags(false);
    EXPECT_FALSE(preset.GetFlag(static_cast<EPresetInfoFlags>(33)));
}

TEST_F(FactoryPresets, AreCountedAndNamedInResourceOrder)
{
    const CPublicAlg alg(&plugin);
    // Foreign and Broken count too: listing looks neither at the type nor at the values, which are
    // checked when a preset is read.
    ASSERT_EQ(5u, manager.GetNumFactoryPresets(alg));
    const char* names[] = {"Sync", "Loud", "Foreign", "Broken", "Partial"};
    for (unsigned long i = 0; i < 5; ++i) {
        std::string name;
        EXPECT_EQ(0, manager.GetFactoryPresetName(alg, i, name));
        EXPECT_EQ(names[i], name);
    }
    // Index 5 is the first past the end. The preset text and the null pointer show that a failed
    // call leaves its output arguments untouched.
    std::string name = "kept";
    CPresetInfo* preset = nullptr;
    EXPECT_EQ(kPresetNoSuchPreset, manager.GetFactoryPresetName(alg, 5, name));
    EXPECT_EQ("kept", name);
    EXPECT_EQ(kPresetNoSuchPreset, manager.GetFactoryPreset(alg, &preset, 5));
    EXPECT_EQ(nullptr, preset);

    voFM::VCStPath path("C:\\presets");
    EXPECT_EQ(-1002, manager.GetSaveDirectoryDefaultPath(path));
    EXPECT_STREQ("C:\\presets", path.c_str());
}

TEST_F(FactoryPresets, ManagerCopiesKeepEveryFieldAndOwnTheirPresets)
{
    const CPublicAlg alg(&plugin);
    char name[] = "Loud";
    // Loading first gives the manager a current preset, so the copies have something other than a
    // default to carry over.
    ASSERT_EQ(0, manager.LoadFactoryPresetToPlugin(alg, name));
    manager.m_reserved = 77;
    manager.m_dynamicFactoryPresets.m_scanned = true;
    manager.m_userFile.m_name = "user";
    manager.m_menus.push_back(new CMenuDescription);
    manager.m_menus.back()->m_title = "Save";

    CPresetsManager copied(manager);
    // The braces matter: with parentheses this line would declare a function that takes a
    // reference parameter named plugin, not an object.
    CPresetsManager assigned{CPublicAlg(&plugin)};
    assigned.GetNumFactoryPresets(alg);  // owns presets of its own before the assignment
    assigned = manager;
    for (const CPresetsManager* copy : {&copied, &assigned}) {
        EXPECT_EQ(manager.m_currentSetup, copy->m_currentSetup);
        EXPECT_EQ("Loud", copy->GetCurrentPreset().GetPresetName());
        EXPECT_EQ(77u, copy->m_reserved);
        EXPECT_TRUE(copy->m_dynamicFactoryPresets.m_scanned);
        EXPECT_EQ("user", copy->m_userFile.m_name);
        ASSERT_EQ(manager.m_factoryPresets.size(), copy->m_factoryPresets.size());
        for (size_t i = 0; i < copy->m_factoryPresets.size(); ++i) {
            EXPECT_NE(manager.m_factoryPresets[i], copy->m_factoryPresets[i]) << "a preset of its own";
            EXPECT_EQ(manager.m_factoryPresets[i]->GetPresetName(), copy->m_factoryPresets[i]->GetPresetName());
        }
        ASSERT_EQ(1u, copy->m_menus.size());
        EXPECT_NE(manager.m_menus[0], copy->m_menus[0]);
        EXPECT_EQ("Save", copy->m_menus[0]->m_title);
    }
    // The presets are owned through pointers, so self-assignment must not free them before they
    // are copied.
    assigned = assigned;
    EXPECT_EQ(manager.m_factoryPresets.size(), assigned.m_factoryPresets.size());
}

TEST_F(FactoryPresets, ReadMarksAbsentValuesAndTakesOnlyWhatTheLoadFlagsSay)
{
    const CPublicAlg alg(&plugin);
    CPresetInfo* loud = Preset(1);
    ASSERT_NE(nullptr, loud);
    // The default VCFourCC accepts this TEST preset, as the matching type does below. With TEST
    // asked for, Foreign's ABCD is refused.
    ASSERT_EQ(0, CPresetAPI::ReadPresetInfo(alg, *loud, VCFourCC()));
    EXPECT_EQ("Loud", loud->GetPresetName());
    EXPECT_EQ("1.2", loud->GetPluginVersion());
    ASSERT_EQ(1u, loud->GetPresetDataVec()->size());
    // The header is read whatever the flags say, and a payload is made as well, but it stays
    // without values until a load flag asks for them.
    EXPECT_EQ(0u, loud->GetPresetDataVec()->front()->GetNumParametersData()) << "no load flag: no values";

    loud->SetAllLoadFlags(true);
    ASSERT_EQ(0, CPresetAPI::ReadPresetInfo(alg, *loud, VCFourCC(VFourCCValue("TEST"))));
    ASSERT_EQ(1u, loud->GetPresetDataVec()->size()) << "a read replaces the payloads";
    const sPresetData& payload = *loud->GetPresetDataVec()->front();
    EXPECT_EQ(6u, payload.GetNumParametersData());
    // The star in sixth place becomes value 0 with mark 1. The mark is what tells an absent value
    // from a 0 that the preset really holds.
    EXPECT_EQ((std::vector<double>{2, -3.5, 5000, 1, -7, 0}), payload.m_values);
    EXPECT_EQ((std::vector<uint32_t>{0, 0, 0, 0, 0, 1}), payload.m_absent);

    CPresetInfo* sync = Preset(0);
    sync->SetAllLoadFlags(true);
    ASSERT_EQ(0, CPresetAPI::ReadPresetInfo(alg, *sync, VCFourCC()));
    EXPECT_TRUE(sync->GetFlag(ePresetReadOnly));
    ASSERT_EQ(1u, sync->GetPresetDataVec()->front()->GetNumPluginSpecific());
    // The descriptors keep the order of the XML attributes DataType, TagID, TagName, so the name
    // is at index 2.
    const auto& descriptors = sync->GetPresetDataVec()->front()->m_pluginSpecific[0]->GetDescriptorMap();
    ASSERT_EQ(3u, descriptors.size());
    EXPECT_STREQ("TagName", descriptors[2].name.c_str());
    EXPECT_STREQ("SyncToSystem", descriptors[2].value.c_str());

    CPresetInfo* foreign = Preset(2);
    EXPECT_EQ(kPresetWrongType, CPresetAPI::ReadPresetInfo(alg, *foreign, VCFourCC(VFourCCValue("TEST"))));
    CPresetInfo* broken = Preset(3);
    broken->SetAllLoadFlags(true);
    EXPECT_EQ(kPresetMalformed, CPresetAPI::ReadPresetInfo(alg, *broken, VCFourCC()));
    // The row "1 x" starts with a good number, yet no half-read payload is left behind when the x
    // fails.
    EXPECT_TRUE(broken->GetPresetDataVec()->empty());
    // This preset did not come from a manager, so there is no entry in the resource to read.
    CPresetInfo unread;
    EXPECT_EQ(kPresetNoSuchPreset, CPresetAPI::ReadPresetInfo(alg, unread, VCFourCC()));
}

TEST_F(FactoryPresets, LoadingAppliesHeldValuesOfSavableParametersToTheActiveSetup)
{
    const CPublicAlg alg(&plugin);
    // With setup B active, the values have to land there and leave setup A alone, which the checks
    // below compare with the state saved before the load.
    plugin.ChangeActiveSetup(eSetupB);
    const std::vector<sCONTROL_PARAM> before = plugin.m_params;
    // Clears the marks left from construction, so a mark found later was set by the load.
    for (sCONTROL_PARAM& p : plugin.m_params)
        p.m_changeMark = eChangeMarkNone;
    char name[] = "Loud";
    ASSERT_EQ(0, manager.LoadFactoryPresetToPlugin(alg, name));

    EXPECT_EQ(2.0, plugin.m_params[kSwitch].m_realWorld[eSetupB]);
    EXPECT_EQ(-3.5, plugin.m_params[kGain].m_realWorld[eSetupB]);
    EXPECT_EQ(before[kGain].m_realWorld[eSetupA], plugin.m_params[kGain].m_realWorld[eSetupA]) << "setup A stays";
    EXPECT_EQ(before[kFreq].m_realWorld[eSetupB], plugin.m_params[kFreq].m_realWorld[eSetupB]) << "kept out of presets";
    EXPECT_EQ(before[kVuLeft].m_realWorld[eSetupB], plugin.m_params[kVuLeft].m_realWorld[eSetupB]) << "not savable";
    EXPECT_EQ(eChangeMarkRedraw, plugin.m_params[kGain].m_changeMark);
    EXPECT_EQ(eChangeMarkNone, plugin.m_params[kVuRight].m_changeMark) << "absent value";
    // Of the six values in the row, only the first two are applied, and each gives one
    // notification, in parameter order.
    EXPECT_EQ((std::vector<unsigned long>{kSwitch, kGain}), plugin.changed);
    EXPECT_EQ("Loud", manager.GetCurrentPreset().GetPresetName());

    char unknown[] = "Quiet";
    EXPECT_EQ(kPresetNoSuchPreset, manager.LoadFactoryPresetToPlugin(alg, unknown));
}

TEST_F(FactoryPresets, AStarLeavesASavableParameterAsItWas)
{
    const double before = plugin.m_params[kSwitch].m_realWorld[eSetupA];
    plugin.m_params[kSwitch].m_changeMark = eChangeMarkNone;
    char name[] = "Partial";
    // Partial's row is "* -3.5": the star at position 0 skips kSwitch, without a redraw mark or a
    // notification, and -3.5 still goes to kGain at position 1.
    ASSERT_EQ(0, manager.LoadFactoryPresetToPlugin(CPublicAlg(&plugin), name));
    EXPECT_EQ(before, plugin.m_params[kSwitch].m_realWorld[eSetupA]);
    EXPECT_EQ(eChangeMarkNone, plugin.m_params[kSwitch].m_changeMark);
    EXPECT_EQ(-3.5, plugin.m_params[kGain].m_realWorld[eSetupA]);
    EXPECT_EQ((std::vector<unsigned long>{kGain}), plugin.changed);
}

// A payload made elsewhere may carry fewer marks than values: a value without a mark is held.
TEST_F(FactoryPresets, LoadingTakesAValueWithoutAMarkAsHeld)
{
    struct Case
    {
        const char* what;
        std::vector<uint32_t> marks;
        bool switchTaken;
        bool gainTaken;
    };
    // Marks pair with values by position. With marks {1} the first value is absent, and the
    // second, having no mark, is taken. With {0, 1, 1, 1} the first is held, the second absent,
    // and the last two marks have no value to act on.
    const Case cases[] = {
        {"no marks", {}, true, true},
        {"a mark for the first value only", {1}, false, true},
        {"more marks than values", {0, 1, 1, 1}, true, false},
    };
    for (const Case& c : cases) {
        // A new plug-in for each case, so values applied by one case cannot pass for the result of
        // the next.
        Plugin fresh(container.get());
        CPresetsManager freshManager{CPublicAlg(&fresh)};
        const double switchBefore = fresh.m_params[kSwitch].m_realWorld[eSetupA];
        const double gainBefore = fresh.m_params[kGain].m_realWorld[eSetupA];
        CPresetInfo preset;
        sPresetData* payload = new sPresetData(&preset);
        payload->m_values = {2, -3.5};
        payload->m_numParameters = 2;
        payload->m_absent = c.marks;
        // The preset owns the payload from here on, so it is not deleted in this test.
        preset.SetPresetData(payload);
        ASSERT_EQ(0, freshManager.LoadPresetToPlugin(CPublicAlg(&fresh), preset)) << c.what;
        EXPECT_EQ(c.switchTaken ? 2.0 : switchBefore, fresh.m_params[kSwitch].m_realWorld[eSetupA]) << c.what;
        EXPECT_EQ(c.gainTaken ? -3.5 : gainBefore, fresh.m_params[kGain].m_realWorld[eSetupA]) << c.what;
    }
}

TEST(SaveMenu, AppendsItsItemsToTheDescriptionAndToTheMenu)
{
    auto container = Container();
    Plugin plugin(container.get());
    CPresetsManager manager{CPublicAlg(&plugin)};
    CMenuDescription menu;
    // An item that is there beforehand shows that preparing appends: 1 + 4 = 5 items, with this
    // one still first.
    menu.m_items.push_back(CMenuItem{"Earlier", 9, 0, eMenuItemPreset});
    ASSERT_EQ(0, manager.SaveMenu_PrepareMenu(menu));
    ASSERT_EQ(5u, menu.GetMenuItems()->size());
    EXPECT_EQ("Earlier", menu.m_items[0].m_text);
    int saveAsDefault = 0;
    for (const CMenuItem& item : menu.m_items)
        saveAsDefault += item.m_type == eMenuItemSaveAsDefaultPreset ? 1 : 0;
    EXPECT_EQ(1, saveAsDefault);
#ifdef _WIN32
    ASSERT_NE(nullptr, menu.GetMenuHandle());
    // The platform menu holds the earlier item too, not just the four new ones.
    EXPECT_EQ(5, GetMenuItemCount(static_cast<HMENU>(menu.GetMenuHandle())));
    // Windows frees a menu by itself only when it belongs to a window; this one does not, so it is
    // destroyed here.
    DestroyMenu(static_cast<HMENU>(menu.GetMenuHandle()));
#endif
}

} // namespace

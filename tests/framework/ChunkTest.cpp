/*
 * Checks how an algorithm's parameter values are saved to a chunk or a setup buffer and loaded
 * back, and which images are refused. Each test gives the parameters known values, takes an image
 * through Chunk, changes the parameters and loads the image again. Snapshot copies the state and
 * real-world value of each parameter in both setups, so comparing two of them shows exactly what a
 * load altered. Plugin counts recalculations, which tells an accepted chunk from a refused one.
 */
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Algorithm.h"
#include "SmallPlugin.h"

using namespace smallplugin;

namespace {

class Plugin : public cALGORITHM
{
public:
    explicit Plugin(VTResContainerType* container) : cALGORITHM(Component(), container) {}
    long RecalcAllSelf() override
    {
        ++recalcs;
        return 0;
    }
    // An accepted SetChunk must raise this by one for the whole image, however many parameters it
    // carries; a refused one must leave it alone.
    int recalcs = 0;
};

struct Snapshot
{
    // Indexed by setup first, then by the parameter's position in m_params, so a snapshot is
    // comparable only with one of the same parameter list.
    std::vector<double> states[kNumSetups];
    std::vector<double> values[kNumSetups];

    explicit Snapshot(const cALGORITHM& a)
    {
        for (const sCONTROL_PARAM& p : a.m_params)
            for (int s = 0; s < kNumSetups; ++s) {
                states[s].push_back(p.m_state[s]);
                values[s].push_back(p.m_realWorld[s]);
            }
    }
    // Compares exactly, without a tolerance: a refused load must not move a value by even its last
    // bit.
    bool operator==(const Snapshot& o) const
    {
        for (int s = 0; s < kNumSetups; ++s)
            if (states[s] != o.states[s] || values[s] != o.values[s])
                return false;
        return true;
    }
};

// Distinct values in every parameter of both setups.
void Fill(cALGORITHM& a, double offset)
{
    // Writes straight into the records, unsavable parameters included. With offset 1, parameter 2
    // gets state 21 in setup A and 22 in setup B. The real-world value is the negated state over
    // three, so a mix-up of setups, parameters or the two kinds of value shows, and most of these
    // fractions need a double's full precision to come back equal.
    for (size_t i = 0; i < a.m_params.size(); ++i)
        for (int s = 0; s < kNumSetups; ++s) {
            a.m_params[i].m_state[s] = offset + 10.0 * i + s;
            a.m_params[i].m_realWorld[s] = -(offset + 10.0 * i + s) / 3.0;
        }
}

std::string Chunk(cALGORITHM& a, bool activeSetupOnly)
{
    std::string data;
    EXPECT_EQ(0, a.GetChunk(0, data, activeSetupOnly));
    // The size query is a separate call that hosts use to allocate memory, so it is held to the
    // length GetChunk really produced.
    unsigned long size = 0;
    EXPECT_EQ(0, a.GetChunkSize(0, activeSetupOnly, size));
    EXPECT_EQ(size, data.size());
    return data;
}

TEST(Chunks, BothSetupsRoundTripAndUnsavableParametersStayOut)
{
    auto container = Container();
    Plugin a(container.get());
    EXPECT_EQ(1u, a.GetNumChunks());
    VCFourCC id;
    EXPECT_EQ(0, a.GetIndexedChunkID(0, id));
    EXPECT_EQ(a.GetAlgType(), id);
    Fill(a, 1.0);
    const Snapshot saved(a);
    std::string chunk = Chunk(a, false);

    Fill(a, 1000.0);
    // The second snapshot is what unsavable parameters must still hold after the load, because the
    // image has nothing for them.
    const Snapshot changed(a);
    // The marks are cleared so that a redraw mark found after the load can only come from
    // SetChunk.
    for (sCONTROL_PARAM& p : a.m_params)
        p.m_changeMark = eChangeMarkNone;
    ASSERT_EQ(0, a.SetChunk(0, &chunk[0], chunk.size()));
    EXPECT_EQ(1, a.recalcs);
    const Snapshot loaded(a);
    for (unsigned long i = 0; i < kCount; ++i) {
        const bool savable = !a.m_params[i].m_flags.Test(eParamFlagNotSavable);
        // The expected source differs by parameter: the saved values for a savable one, the later
        // values for one flagged as not savable.
        const Snapshot& expected = savable ? saved : changed;
        for (int s = 0; s < kNumSetups; ++s) {
            EXPECT_EQ(expected.states[s][i], loaded.states[s][i]) << i << " setup " << s;
            EXPECT_EQ(expected.values[s][i], loaded.values[s][i]) << i << " setup " << s;
        }
        EXPECT_EQ(savable ? eChangeMarkRedraw : eChangeMarkNone, a.m_params[i].m_changeMark) << i;
    }
}

TEST(Chunks, OneSetupGoesToTheActiveSetupOrTheNamedOne)
{
    auto container = Container();
    Plugin a(container.get());
    Fill(a, 1.0);
    a.ChangeActiveSetup(eSetupB);
    std::string chunk = Chunk(a, true);  // setup B's values
    Fill(a, 500.0);
    a.ChangeActiveSetup(eSetupA);
    ASSERT_EQ(0, a.SetChunk(0, &chunk[0], chunk.size()));
    // The image came from setup B, hence the final + 1, yet it lands in A because A is active at
    // the time of the load. Setup B keeps the 500 series.
    EXPECT_EQ(1.0 + 10.0 * kGain + 1, a.m_params[kGain].m_state[eSetupA]);
    EXPECT_EQ(500.0 + 10.0 * kGain + 1, a.m_params[kGain].m_state[eSetupB]);

    // Setup buffers: setup A saved, loaded into B.
    unsigned long size = 0;
    a.GetChunkSize(0, true, size);
    // The load call takes a pointer to long, so the storage is made of longs, rounded up. With
    // 4-byte longs, 50 bytes give 50 / 4 + 1 = 13 longs, or 52 bytes.
    std::vector<long> buffer(size / sizeof(long) + 1);
    char* bytes = reinterpret_cast<char*>(buffer.data());
    ASSERT_EQ(0, a.SaveSetupToBuffer(bytes, VCFourCC(VFourCCValue("setA"))));
    Fill(a, 2000.0);
    // Read after the refill, so it proves that loading into B leaves A at its current value rather
    // than at the saved one.
    const double keptInA = a.m_params[kGain].m_state[eSetupA];
    ASSERT_EQ(0, a.LoadSetupFromBuffer(buffer.data(), VCFourCC(VFourCCValue("setB")), static_cast<long>(size)));
    EXPECT_EQ(1.0 + 10.0 * kGain + 1, a.m_params[kGain].m_state[eSetupB]);
    EXPECT_EQ(keptInA, a.m_params[kGain].m_state[eSetupA]);

    // An unknown setup name, a null destination and a default-constructed name each have to be
    // reported by an error code.
    EXPECT_EQ(kChunkNoSuchChunk, a.SaveSetupToBuffer(bytes, VCFourCC(VFourCCValue("setC"))));
    EXPECT_EQ(kAlgNoBuffer, a.SaveSetupToBuffer(nullptr, VCFourCC(VFourCCValue("setA"))));
    EXPECT_EQ(kChunkNoSuchChunk, a.LoadSetupFromBuffer(buffer.data(), VCFourCC(), static_cast<long>(size)));
    // Both setups' image is not one setup's buffer.
    std::string both = Chunk(a, false);
    EXPECT_EQ(kChunkMalformed, a.LoadSetupFromBuffer(reinterpret_cast<long*>(&both[0]),
                                                     VCFourCC(VFourCCValue("setA")), static_cast<long>(both.size())));
}

TEST(Chunks, DamagedForeignOrTruncatedImagesAreRefusedAndChangeNothing)
{
    auto container = Container();
    Plugin a(container.get());
    Fill(a, 1.0);
    const std::string good = Chunk(a, false);

    // Images of other plug-ins: another algorithm type, and one of the same type whose list is longer.
    auto otherContainer = Container(kParameters, "OTHR");
    // The same parameters under another type code: the image is well formed, so its type alone
    // must cause the refusal, with a code of its own.
    Plugin other(otherContainer.get());
    const std::string foreign = Chunk(other, false);
    std::string longer = kParameters;
    // Inserting before the last closing tag appends the parameter, so the earlier ones keep their
    // positions and the image merely has one entry too many.
    longer.insert(longer.rfind("</Parameter_List>"), "<Parameter Name=\"MORE\"><Scale><Minimum>0</Minimum>"
                                                     "<Maximum>1</Maximum><Resolution>2</Resolution>"
                                                     "<ScaleType>toggle</ScaleType></Scale></Parameter>");
    auto longerContainer = Container(longer);
    Plugin bigger(longerContainer.get());
    const std::string tooMany = Chunk(bigger, false);

    struct Case {
        const char* why;
        std::function<std::string()> image;
        long result;
    };
    // Toggling one bit always changes the byte, whatever it held, so each flipped image is certain
    // to differ from the good one.
    auto flipped = [&good](size_t at) {
        std::string image = good;
        image[at] = static_cast<char>(image[at] ^ 0x10);
        return image;
    };
    const Case cases[] = {
        {"empty", [] { return std::string(); }, kChunkMalformed},
        {"header only", [&] { return good.substr(0, 19); }, kChunkMalformed},
        {"truncated", [&] { return good.substr(0, good.size() - 1); }, kChunkMalformed},
        {"longer than it says", [&] { return good + '\0'; }, kChunkMalformed},
        {"another format", [&] { return flipped(0); }, kChunkMalformed},
        {"another version", [&] { return flipped(4); }, kChunkMalformed},
        {"three setups", [&] { std::string i = good; i[6] = 3; return i; }, kChunkMalformed},
        {"damaged value", [&] { return flipped(good.size() - 3); }, kChunkMalformed},
        {"damaged checksum", [&] { return flipped(17); }, kChunkMalformed},
        {"another plug-in", [&] { return foreign; }, kChunkForeign},
        {"parameters this plug-in lacks", [&] { return tooMany; }, kChunkMalformed},
    };
    // The good image carries the values of offset 1. Moving the parameters to the 300 series makes
    // even a partial load of a refused image visible.
    Fill(a, 300.0);
    const Snapshot before(a);
    for (const Case& c : cases) {
        std::string image = c.image();
        // The empty case passes a null pointer with size 0, so the size must be judged before the
        // bytes are read.
        EXPECT_EQ(c.result, a.SetChunk(0, image.empty() ? nullptr : &image[0], image.size())) << c.why;
        EXPECT_TRUE(Snapshot(a) == before) << c.why;
        // Images under 20 bytes and the foreign one go through SetChunk alone; the rest must be
        // refused by the setup-buffer path as well.
        if (image.size() >= 20 && c.result == kChunkMalformed) {
            EXPECT_EQ(c.result, a.LoadSetupFromBuffer(reinterpret_cast<long*>(&image[0]), VCFourCC(VFourCCValue("setA")),
                                                      static_cast<long>(image.size())))
                << c.why;
            EXPECT_TRUE(Snapshot(a) == before) << c.why;
        }
    }
    EXPECT_EQ(0, a.recalcs);
    std::string copy = good;
    EXPECT_EQ(kChunkNoSuchChunk, a.SetChunk(1, &copy[0], copy.size()));
    std::string data = "untouched";
    EXPECT_EQ(kChunkNoSuchChunk, a.GetChunk(1, data, false));
    // A failed GetChunk must not clear or replace the caller's string.
    EXPECT_EQ("untouched", data);
    EXPECT_TRUE(Snapshot(a) == before);
    EXPECT_EQ(0, a.SetChunk(0, &copy[0], copy.size()));  // the good image still loads
}

TEST(Chunks, AStateBelowALogarithmicScaleLoadsBackAndANaNIsRefused)
{
    // A value at or below 0 lies infinitely far below a logarithmic scale: its state is minus
    // infinity, which the saved state must give back. No scale makes a NaN state.
    const std::string list =
        "<Parameter_List><Parameter Name=\"Q\"><Scale><Minimum>1</Minimum><Maximum>3</Maximum>"
        "<Resolution>0.01</Resolution><ScaleType>logarithmic</ScaleType></Scale>"
        "<InitialValue Type=\"RealWorld\">0</InitialValue></Parameter></Parameter_List>";
    auto container = Container(list);
    Plugin a(container.get());
    ASSERT_EQ(0, a.GetReadError());
    // The infinity has to come from the scale itself, otherwise the round trip below would test
    // nothing.
    ASSERT_EQ(-INFINITY, a.m_params[0].m_state[eSetupA]);
    std::string chunk = Chunk(a, false);
    a.m_params[0].m_state[eSetupA] = 5.0;
    ASSERT_EQ(0, a.SetChunk(0, &chunk[0], chunk.size()));
    EXPECT_EQ(-INFINITY, a.m_params[0].m_state[eSetupA]);

    // GetChunk writes this image itself, so it is intact as a whole and the refusal must come from
    // looking at the value.
    a.m_params[0].m_state[eSetupB] = NAN;
    std::string damaged = Chunk(a, false);
    // NaN compares unequal to everything, itself included, so an ordinary number is put back to
    // make the unchanged state testable.
    a.m_params[0].m_state[eSetupB] = 5.0;
    EXPECT_EQ(kChunkMalformed, a.SetChunk(0, &damaged[0], damaged.size()));
    EXPECT_EQ(5.0, a.m_params[0].m_state[eSetupB]);
}

} // namespace

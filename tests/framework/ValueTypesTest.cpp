/*
 * Pins down the edge behaviour of the basic value types: codes, colours, times, paths, bounded
 * strings, ranged numbers, rectangles and complex numbers. The tests share no state and can run in
 * any order. Bounded strings and ranged numbers have one rule in common: what does not fit is cut
 * or clamped to the limit, and the object stays usable. The ordering and range tests run through
 * tables; each row gets a fresh object, and its inputs go into the failure message.
 */
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "VCFixedString.h"
#include "VorlaTypes.h"
#include "voFM.h"

namespace {

TEST(FourCC, CharactersComeFromTheMostSignificantByte)
{
    // 0x41 to 0x44 are the letters A to D, and index 0 is the highest byte. On a little-endian
    // machine the bytes lie in memory the other way round, so copying them as they lie would give
    // DCBA.
    const VCFourCC code(0x41424344u);
    EXPECT_EQ("ABCD", code.ToString());
    EXPECT_EQ('A', code[0]);
    EXPECT_EQ('D', code[3]);
    EXPECT_EQ("????", VCFourCC().ToString());
    // Swapped returns the reversed value and leaves the code as it was, which the next line
    // checks.
    EXPECT_EQ(0x44434241u, code.Swapped());
    EXPECT_EQ(0x41424344u, code.value);
    EXPECT_EQ(0x44434241u, VFourCCSwap(0x41424344u));
}

TEST(FourCC, TextGivesTheCodeOfItsFirstFourCharacters)
{
    EXPECT_EQ(VFourCCValue("setA"), VFourCCValueOf("setA"));
    EXPECT_EQ(VFourCCValue("QZKA"), VFourCCValueOf("QZKAB"));
    // 0x61 and 0x62 are a and b: the text fills from the highest byte down and the two missing
    // characters become zeros. A null pointer gives 0.
    EXPECT_EQ(0x61620000u, VFourCCValueOf("ab")) << "a shorter text ends in zero bytes";
    EXPECT_EQ(0u, VFourCCValueOf(nullptr));
}

TEST(FourCC, ZeroByteStaysInsideTheText)
{
    // The text has four characters even when some are zero. The expected string needs its explicit
    // length, since one built from the pointer alone would end after the A.
    const std::string text = VCFourCC(0x41004300u).ToString();
    ASSERT_EQ(4u, text.size());
    EXPECT_EQ(std::string("A\0C\0", 4), text);
}

TEST(Color, DefaultIsOpaqueBlack)
{
    const VCRGBAColor color;
    uint32_t word = 0;
    static_assert(sizeof(color) == 4, "four channels");
    // Copying the bytes reads the colour as one word without a pointer cast. On a little-endian
    // machine 0xFF000000 means that the fourth byte is 255 and the first three are 0.
    std::memcpy(&word, &color, 4);
    EXPECT_EQ(0xFF000000u, word);
}

TEST(Microseconds, Conversions)
{
    const UMicroseconds t(2500000);
    EXPECT_DOUBLE_EQ(2500000.0, t.MicroSeconds());
    EXPECT_DOUBLE_EQ(2500.0, t.MilliSeconds());
    EXPECT_DOUBLE_EQ(2.5, t.Seconds());
    EXPECT_EQ(2500000u, static_cast<uint64_t>(t));
    // The variables are initialised from left to right, and the later one may not be smaller.
    // Equal counts are allowed.
    const UMicroseconds first, second;
    EXPECT_LE(first.count, second.count);
}

struct Invalid : VUValidatable {
    bool IsValidSelf() const override { return false; }
};

TEST(Validatable, VirtualTestAndErrorCode)
{
    VUValidatable plain;
    // Starts at 99 so that IsValid is seen to write 0 on success too.
    long error = 99;
    EXPECT_TRUE(plain.IsValid(error));
    EXPECT_EQ(0, error);
    // A stored error alone makes the object invalid, and IsValid reports that same code.
    plain.SetError(-5);
    EXPECT_FALSE(plain.IsValid(error));
    EXPECT_EQ(-5, error);
    EXPECT_EQ(-5, plain.GetError());
    EXPECT_NE(nullptr, plain.ErrorName());
    EXPECT_FALSE(Invalid().IsValid());
}

TEST(Paths, CachePathCopiesAndAssigns)
{
    voFM::VCStCachePath path("C:\\folder\\file.xml");
    voFM::VCStCachePath copy(path);
    voFM::VCStCachePath assigned;
    EXPECT_FALSE(assigned.IsValid());
    assigned = copy;
    EXPECT_STREQ("C:\\folder\\file.xml", assigned.c_str());
    EXPECT_TRUE(assigned.IsValid());
}

TEST(FixedString, LongTextIsCutToCapacity)
{
    // The capacity of 63 counts characters without the ending zero. At 63 the end meets the limit,
    // and a further append adds nothing.
    const std::string hundred(100, 'x');
    VCFixedString<63> text(hundred.c_str());
    EXPECT_EQ(63u, text.size());
    EXPECT_EQ(std::string(63, 'x'), text.c_str());
    EXPECT_EQ(text.limit, text.end);
    text << "more";
    EXPECT_EQ(63u, text.size());

    VCFixedString<127> wide(hundred.c_str());
    EXPECT_EQ(100u, wide.size());
}

TEST(FixedString, NullAndAppend)
{
    VCFixedString<63> text(nullptr);
    EXPECT_EQ(0u, text.size());
    text << "ab";
    // Appending null changes nothing, so the text goes on from "ab" to "abcd".
    text << nullptr;
    text << "cd";
    EXPECT_STREQ("abcd", text.c_str());
    text.clear();
    EXPECT_STREQ("", text.c_str());
}

TEST(FixedString, CopiesOwnTheirBuffer)
{
    VCFixedString<63> original("first");
    VCFixedString<63> copy(original);
    original = "second";
    EXPECT_STREQ("first", copy.c_str());
    // The begin pointer has to lead into the copy's own buffer. Copied member by member, it would
    // still point into the original and follow its change to "second".
    EXPECT_EQ(copy.buffer, copy.begin);
    copy = copy;
    EXPECT_STREQ("first", copy.c_str());
    copy = original;
    EXPECT_STREQ("second", copy.c_str());
}

TEST(FixedString, OrdersByLengthFirst)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"zz", "aaa", -1},  // shorter first, whatever the characters
        {"aaa", "zz", +1},
        {"abc", "abd", -1},
        {"abd", "abc", +1},
        {"abc", "abc", 0},
        {"", "", 0},
        {"", "a", -1},
    };
    for (const Case& c : cases) {
        // Both overloads have to agree for every row. Only the sign is compared, so a result may
        // be any positive or negative number.
        const VCFixedString<63> a(c.a);
        const int byString = a.compare(VCFixedString<63>(c.b));
        const int byPointer = a.compare(c.b);
        const int sign = (byString > 0) - (byString < 0);
        EXPECT_EQ(c.sign, sign) << c.a << " vs " << c.b;
        EXPECT_EQ(sign, (byPointer > 0) - (byPointer < 0)) << c.a << " vs " << c.b;
    }
    EXPECT_EQ(-1, VCFixedString<63>("ab").compare("abc"));
    // Strings of different capacity can be equal, and letter case counts.
    EXPECT_TRUE(VCFixedString<63>("same") == VCFixedString<127>("same"));
    EXPECT_FALSE(VCFixedString<63>("same") == VCFixedString<63>("Same"));
}

TEST(FixedStringPair, EqualWhenNameAndValueAre)
{
    EXPECT_EQ(VCAttribute("a", "1"), VCAttribute("a", "1"));
    EXPECT_NE(VCAttribute("a", "1"), VCAttribute("a", "2"));
    EXPECT_NE(VCAttribute("a", "1"), VCAttribute("b", "1"));
}

TEST(Ranged, ConstructionClampsOrEmpties)
{
    // A minimum above the maximum does not swap the ends: range and value all become 0. With a
    // proper range only the value is clamped, 15 to 10 and -15 to 0.
    const TRanged<long> inverted(5, 1, 3);
    EXPECT_EQ(0, inverted.RangeMin());
    EXPECT_EQ(0, inverted.RangeMax());
    EXPECT_EQ(0, inverted.Value());
    EXPECT_EQ(10, TRanged<long>(0, 10, 15).Value());
    EXPECT_EQ(0, TRanged<long>(0, 10, -15).Value());
}

TEST(Ranged, StepsStayInRange)
{
    TRanged<long> r(0, 10, 10);
    ++r;
    EXPECT_EQ(10, r.Value());
    // The postfix form returns the state before the step, 10, while r itself goes down to 9.
    const TRanged<long> before = r--;
    EXPECT_EQ(10, before.Value());
    EXPECT_EQ(9, r.Value());
    // Assigning a number replaces the value and keeps the range, so 3 - 100 stops at 0.
    r = 3;
    r -= 100;
    EXPECT_EQ(0, r.Value());
    r += 7;
    EXPECT_EQ(7, long(r));
    r.SetValue(-1);
    EXPECT_EQ(0, r.Value());
    EXPECT_TRUE(r.InRange(10));
    EXPECT_FALSE(r.InRange(11));
}

// Steps that would pass the type's own ends clamp instead of overflowing (UBSan reports the
// overflow natively; under Wine it wraps to the other end).
TEST(Ranged, StepsBeyondTheTypesEndsClamp)
{
    enum Op { kIncrement, kDecrement, kAdd, kSubtract };
    struct Case {
        long min, max, value;
        Op op;
        long operand;
        long expected;
    };
    // The lowest long is one further from zero than the highest, so subtracting lo cannot be done
    // by adding its negative. 0 - lo does not fit and clamps to hi, while hi + lo is exactly -1
    // and must not be clamped.
    const long lo = LONG_MIN, hi = LONG_MAX;
    const Case cases[] = {
        {0, hi, hi, kIncrement, 0, hi},
        {lo, 0, lo, kDecrement, 0, lo},
        {0, hi, 1, kAdd, hi, hi},
        {lo, hi, -1, kAdd, lo, lo},
        {lo, hi, 0, kSubtract, lo, hi},
        {lo, hi, 1, kSubtract, lo, hi},
        {lo, hi, lo, kAdd, hi, -1},
        {lo, hi, hi, kSubtract, hi, 0},
        {lo, hi, hi, kAdd, lo, -1},
        {-10, 10, 5, kSubtract, -3, 8},
        {-10, 10, 5, kSubtract, -100, 10},
        {-10, 10, 5, kAdd, -15, -10},
        {-10, 10, 5, kAdd, 5, 10},
        {-10, 10, 5, kSubtract, 14, -9},
    };
    for (const Case& c : cases) {
        TRanged<long> r(c.min, c.max, c.value);
        switch (c.op) {
        case kIncrement: ++r; break;
        case kDecrement: --r; break;
        case kAdd: r += c.operand; break;
        case kSubtract: r -= c.operand; break;
        }
        EXPECT_EQ(c.expected, r.Value()) << "[" << c.min << ", " << c.max << "] at " << c.value << ", op " << c.op
                                         << " " << c.operand;
    }
    TRanged<long> atMax(0, hi, hi);
    // At the top the postfix step returns hi and also leaves hi behind.
    EXPECT_EQ(hi, (atMax++).Value());
    EXPECT_EQ(hi, atMax.Value());
}

TEST(Ranged, NarrowWidenAndSetRange)
{
    struct Case {
        long otherMin, otherMax;
        long min, max, value;
    };
    // Starting from [0, 10] holding 7.
    const Case narrow[] = {
        {5, 20, 5, 10, 7},
        {-5, 3, 0, 3, 3},
        {20, 30, 0, 10, 7},   // disjoint: unchanged
        {-5, 20, 0, 10, 7},   // encloses: unchanged
    };
    for (const Case& c : narrow) {
        TRanged<long> r(0, 10, 7);
        // Narrowing takes the overlap and then clamps the value: [0, 10] with [-5, 3] gives [0,
        // 3], and 7 becomes 3. The other range's own value plays no part.
        r.NarrowRange(TRanged<long>(c.otherMin, c.otherMax, c.otherMin));
        EXPECT_EQ(c.min, r.RangeMin()) << c.otherMin << ".." << c.otherMax;
        EXPECT_EQ(c.max, r.RangeMax()) << c.otherMin << ".." << c.otherMax;
        EXPECT_EQ(c.value, r.Value()) << c.otherMin << ".." << c.otherMax;
    }
    TRanged<long> widened(0, 10, 7);
    // Widening takes the outermost ends, 0 and 20 here, so the value 7 can stay.
    widened.WidenRange(TRanged<long>(5, 20, 5));
    EXPECT_EQ(0, widened.RangeMin());
    EXPECT_EQ(20, widened.RangeMax());
    EXPECT_EQ(7, widened.Value());

    TRanged<long> moved(0, 10, 7);
    // SetRange takes over both ends but not the other's value 0: the old 7 is clamped to the new
    // maximum 2.
    moved.SetRange(TRanged<long>(-3, 2, 0));
    EXPECT_EQ(-3, moved.RangeMin());
    EXPECT_EQ(2, moved.Value());
}

TEST(Rect, EmptinessAndSize)
{
    VURect<short> r;
    EXPECT_TRUE(r.IsEmpty());
    // Top and left come first, then width and height: right is 20 + 30 and bottom is 10 + 40, both
    // 50.
    r.SetTopLeftWidthHeight(10, 20, 30, 40);
    EXPECT_EQ(10, r.top);
    EXPECT_EQ(20, r.left);
    EXPECT_EQ(50, r.bottom);
    EXPECT_EQ(50, r.right);
    EXPECT_EQ(30, r.Width());
    EXPECT_EQ(40, r.Height());
    EXPECT_FALSE(r.IsEmpty());
    // No width is enough to make a rectangle empty, although the height is still 40.
    r.right = r.left;
    EXPECT_TRUE(r.IsEmpty());
    const VCPoint<short> corner = r.TopLeft();
    EXPECT_EQ(20, corner.h);
    EXPECT_EQ(10, corner.v);

    VCPoint<double> p(1.5, -2.0);
    p.Negate();
    EXPECT_DOUBLE_EQ(-1.5, p.h);
    EXPECT_DOUBLE_EQ(2.0, p.v);
}

TEST(Complex, Arithmetic)
{
    // The root of -4 is 2i, the one with the positive imaginary part.
    const VorlaComplex root = VorlaComplex(-4, 0).Sqrt();
    EXPECT_NEAR(0.0, root.re, 1e-12);
    EXPECT_NEAR(2.0, root.im, 1e-12);
    // (1 + 2i)(3 + 4i) is 3 - 8 in the real part and 4 + 6 in the imaginary part.
    const VorlaComplex product = VorlaComplex(1, 2) * VorlaComplex(3, 4);
    EXPECT_DOUBLE_EQ(-5.0, product.re);
    EXPECT_DOUBLE_EQ(10.0, product.im);
    EXPECT_DOUBLE_EQ(5.0, VorlaComplex(3, 4).Magnitude());
    EXPECT_DOUBLE_EQ(25.0, VorlaComplex(3, 4).SquaredMagnitude());
    // The angle is in radians: atan(1) * 2 is a quarter turn, so the length 2 lies on the
    // imaginary axis. Rounding leaves a tiny real part, hence the tolerance.
    const VorlaComplex polar = VorlaComplex::FromPolar(2.0, std::atan(1.0) * 2);
    EXPECT_NEAR(0.0, polar.re, 1e-12);
    EXPECT_NEAR(2.0, polar.im, 1e-12);
    // A real number on the left adds to the real part only, whereas a factor scales both parts.
    const VorlaComplex shifted = 1.5 + VorlaComplex(1, 1);
    EXPECT_DOUBLE_EQ(2.5, shifted.re);
    EXPECT_DOUBLE_EQ(1.0, shifted.im);
    const VorlaComplex scaled = 2.0 * VorlaComplex(1, -1);
    EXPECT_DOUBLE_EQ(-2.0, scaled.im);
}

} // namespace

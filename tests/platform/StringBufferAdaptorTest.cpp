/*
 * Tests the adaptor that lends a std::string out as a writable character buffer. GetBuffer fills a
 * separate buffer from the target, the caller writes to it, and ReleaseBuffer copies it back to
 * the target up to the first zero.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "StringBufferAdaptor.h"

namespace {

TEST(StringBufferAdaptor, BufferHoldsTheTargetsFirstCharactersAndATerminator)
{
    struct Case
    {
        const char* target;
        int length;
        std::string buffer;  // all length + 1 bytes
    };
    // The explicit sizes keep the zeros after the text: "hi" with length 5 gives 2 characters and
    // 4 zeros, 6 bytes. Length -1 takes the target's own length.
    const Case cases[] = {
        {"hello", 3, std::string("hel\0", 4)},
        {"hello", -1, std::string("hello\0", 6)},
        {"hi", 5, std::string("hi\0\0\0\0", 6)},
        {"", 0, std::string("\0", 1)},
    };
    for (const Case& c : cases) {
        std::string target = c.target;
        CStringBufferAdaptor adaptor(&target);
        const char* buffer = adaptor.GetBuffer(c.length);
        EXPECT_EQ(c.buffer, std::string(buffer, c.buffer.size())) << c.target << " " << c.length;
        EXPECT_EQ(c.target, target) << "the target is not touched before the release";
    }
}

TEST(StringBufferAdaptor, ReleaseCopiesTheBufferBackUpToItsFirstZero)
{
    std::string target = "abc";
    CStringBufferAdaptor adaptor(&target);
    char* buffer = adaptor.GetBufferSetLength(10);
    std::strcpy(buffer, "written");
    EXPECT_EQ("written", adaptor.ReleaseBuffer());
    EXPECT_EQ("written", target);
    // The second release writes the old buffer over this change.
    target = "changed";
    EXPECT_EQ("written", adaptor.ReleaseBuffer()) << "the buffer stays after a release";

    adaptor.Clear();
    EXPECT_EQ("", target);
    target = "kept";
    EXPECT_EQ("", adaptor.ReleaseBuffer()) << "without a buffer the target is emptied";

    target = "xyz";
    EXPECT_STREQ("xy", adaptor.GetBufferSetLength(2));
    EXPECT_STREQ("", adaptor.GetBufferSetLength(-4)) << "a negative length gives an empty buffer";
    EXPECT_EQ("", adaptor.ReleaseBuffer());
}

}  // namespace

// The base classes: the root, the request and event bases, base parts
// inline or nested, and the copy through the wire form.
#include "tests/kit/KitTestUtil.h"
#include "tests/kit/PatternClasses.h"

#include <gtest/gtest.h>

namespace {

using namespace kittest;

TEST(KitBases, RootWritesAndReadsNothing) {
    CKSSerializable root(0x6162, 1, 1);
    CKSSimpleStream s;
    EXPECT_FALSE(root.Serialize(s));
    EXPECT_EQ(s.m_nLength, 0u);
    CKSSerializableEncoder enc(&s, root);
    EXPECT_FALSE(root.SerializeFields(enc, s));
    EXPECT_FALSE(root.SerializeAsBase(enc, s));
    AttachedStream a(Record(0x6162, {1, 2, 3, 4}));
    EXPECT_FALSE(root.Deserialize(a.stream));
    EXPECT_EQ(a.stream.m_nPosition, 8u);
}

TEST(KitBases, RequestBase) {
    CKSFunc f(0x1234, 1, 0x77, 5);
    EXPECT_EQ(f.m_wTag, KS_TAG_FUNC);
    EXPECT_EQ(f.m_byVersion, 1);
    EXPECT_EQ(f.m_nCode, 0x1234u);
    EXPECT_EQ(f.m_bRequest, 0u);
    EXPECT_EQ(f.m_nOption, 5u);
    EXPECT_EQ(f.m_nResult, 0u);
    EXPECT_STREQ(f.GetClassName(), "CKSFunc");

    f.m_nResult = 3;
    CKSSimpleStream reply;
    f.Serialize(reply);
    EXPECT_EQ(PayloadHex(reply), "01 01 6f 66 04 00 00 00 03 00 00 00");
    f.m_bRequest = 1;
    CKSSimpleStream request;
    f.Serialize(request);
    EXPECT_EQ(PayloadHex(request), "01 01 6f 66 04 00 00 00 77 00 00 00");

    CKSFunc back(0x1234, 1, 0, 0);
    request.Rewind();
    back.m_bRequest = 1;
    ASSERT_TRUE(back.Deserialize(request));
    EXPECT_EQ(back.m_nParam, 0x77u);
    EXPECT_EQ(back.m_nResult, 0u);
}

TEST(KitBases, EventBase) {
    CKSEvent e(0x1001, 1, 7, 8);
    EXPECT_EQ(e.m_wTag, KS_TAG_EVENT);
    EXPECT_EQ(e.m_dwReserved1, 1u);
    EXPECT_EQ(e.m_dwReserved2, 7u);
    EXPECT_EQ(e.m_dwReserved3, 0u);
    EXPECT_EQ(e.m_dwReserved4, 8u);
    EXPECT_STREQ(e.GetClassName(), "CKSEvent");
    EXPECT_EQ(e.GetSessionKey(), 0u);
    EXPECT_EQ(e.GetEventParam(), 0u);
    CKSSimpleStream s;
    EXPECT_TRUE(e.Serialize(s));
    EXPECT_EQ(PayloadHex(s), "01 01 6f 65 00 00 00 00");
}

// With a format other than 1 the base part is a nested record with the
// object's own header; the reader nests only for format 2 on the wire.
TEST(KitBases, NestedBasePart) {
    GatedFunc f(0x21);
    f.m_bRequest = 1;
    f.m_byFormat = KS_FORMAT_NESTED;
    CKSSimpleStream s;
    f.Serialize(s);
    EXPECT_EQ(PayloadHex(s), "02 01 6f 66 15 00 00 00 02 01 6f 66 04 00 00 00 21 00 00 00 "
                             "00 00 00 00 00 00 00 00 00");

    GatedFunc back;
    back.m_bRequest = 1;
    s.Rewind();
    ASSERT_TRUE(back.Deserialize(s));
    EXPECT_EQ(back.m_nParam, 0x21u);
    EXPECT_EQ(s.m_nPosition, s.FrameEnd());

    // Format 3 on the wire reads inline.
    AttachedStream inline3(
        Concat({Dword(KSHeaderWord(KS_TAG_FUNC, 1, 3)), Dword(13), Dword(0x44), Dword(1), Dword(0), {0}}));
    GatedFunc three;
    three.m_bRequest = 1;
    ASSERT_TRUE(three.Deserialize(inline3.stream));
    EXPECT_EQ(three.m_nParam, 0x44u);
    EXPECT_EQ(three.m_nMask, 1u);
}

TEST(KitBases, CopyThroughTheWireForm) {
    CKSFunc source(0x10, 1, 0, 0);
    source.m_nResult = 9;
    CKSFunc target(0x20, 1, 0, 0);
    CKSSerializable& t = target;
    t = source;
    EXPECT_EQ(target.m_nResult, 9u);
    EXPECT_EQ(target.m_nCode, 0x20u); // not on the wire

    // Events copy their fields the same way.
    KeyedEvent event;
    event.m_nKey = 5;
    event.m_nParam = 6;
    KeyedEvent copy;
    CKSSerializable& c = copy;
    c = event;
    EXPECT_EQ(copy.m_nKey, 5u);
    EXPECT_EQ(copy.m_nParam, 6u);

    // An event's record is not a request's: nothing is copied, although the
    // request's body would fill the event's first field.
    CKSSerializable& r = copy;
    r = source;
    EXPECT_EQ(copy.m_nKey, 5u);
    EXPECT_EQ(copy.m_nParam, 6u);
}

} // namespace

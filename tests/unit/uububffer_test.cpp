/*
 * Checks who owns a buffer's memory and which bytes survive each operation. Put fills a buffer
 * with text, an operation runs, and Bytes reads the result back for comparison. Block counts are
 * compared with a count taken inside the same test, so blocks alive elsewhere do not matter. Inner
 * scopes make destructors run before the last counts are read.
 */
#include "engine/uububffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Uses Size rather than a terminator, so zero bytes take part in comparisons; a null pointer must
// not reach the std::string constructor.
std::string Bytes(const uububffer& b) {
  return b.Data() ? std::string(reinterpret_cast<const char*>(b.Data()), b.Size()) : "";
}

// Copies no terminator and checks no bounds: the buffer must already hold at least strlen(text)
// bytes.
void Put(uububffer& b, const char* text) {
  std::memcpy(b.Data(), text, std::strlen(text));
}

TEST(Buffer, CreateGivesFreshZeroBytesAndCountsBlocks) {
  const int32_t before = uububffer::LiveBlocks();
  {
    uububffer b;
    EXPECT_EQ(b.create(5), 0);
    Put(b, "abcde");
    EXPECT_EQ(b.create(3), 0);
    EXPECT_EQ(Bytes(b), std::string(3, '\0')) << "old contents are never kept";
    EXPECT_EQ(uububffer::LiveBlocks(), before + 1);

    EXPECT_EQ(b.create(0), 0);
    EXPECT_EQ(b.Size(), 0);
    EXPECT_EQ(b.Data(), nullptr);
    EXPECT_EQ(b.create(-1), 1);
    EXPECT_EQ(b.Size(), 0);
    EXPECT_EQ(uububffer::LiveBlocks(), before);
    // Leaves a block allocated on purpose, so the destructor has something to release at the end
    // of the scope.
    EXPECT_EQ(b.create(2), 0);
  }
  EXPECT_EQ(uububffer::LiveBlocks(), before) << "the destructor releases owned memory";
}

TEST(Buffer, AttachedMemoryBelongsToTheOtherBuffer) {
  uububffer owner;
  ASSERT_EQ(owner.create(10), 0);
  Put(owner, "0123456789");
  const int32_t before = uububffer::LiveBlocks();
  {
    uububffer view;
    ASSERT_EQ(view.create(4), 0);
    ASSERT_EQ(view.Attach(&owner), 0);
    EXPECT_EQ(uububffer::LiveBlocks(), before) << "its own memory was released first";
    EXPECT_EQ(view.IsRef(), 1);
    EXPECT_EQ(Bytes(view), "0123456789");

    ASSERT_EQ(view.AttachPart(&owner, 6), 0);
    EXPECT_EQ(Bytes(view), "6789");
    view.Zero();
    // An offset equal to the size is accepted and gives an empty view; 11, one further, is refused
    // below.
    EXPECT_EQ(view.AttachPart(&owner, 10), 0);
    EXPECT_EQ(view.Size(), 0);

    // Refused, nothing changed.
    ASSERT_EQ(view.AttachPart(&owner, 4), 0);
    EXPECT_EQ(view.AttachPart(&owner, 11), 1);
    EXPECT_EQ(view.AttachPart(&owner, -1), 1);
    EXPECT_EQ(view.Attach(nullptr), 1);
    EXPECT_EQ(view.Attach(&view), 1);
    // Offset 4 of 10 leaves six bytes: "45", then the four that Zero cleared through the earlier
    // view at offset 6.
    EXPECT_EQ(Bytes(view), std::string("45") + std::string(4, '\0'));

    view.Release();
    EXPECT_EQ(view.IsRef(), 0);
    EXPECT_EQ(view.Size(), 0);
    ASSERT_EQ(view.Attach(&owner), 0);
  }
  EXPECT_EQ(uububffer::LiveBlocks(), before);
  EXPECT_EQ(Bytes(owner), std::string("012345") + std::string(4, '\0'))
      << "the owner's memory outlives the buffer attached to it";
}

TEST(Buffer, CopyAndZeroStayInsideTheBuffer) {
  uububffer small, big;
  ASSERT_EQ(small.create(3), 0);
  ASSERT_EQ(big.create(6), 0);
  Put(big, "abcdef");
  EXPECT_EQ(small.Copy(big), 3);
  EXPECT_EQ(Bytes(small), "abc");
  Put(big, "uvwxyz");
  EXPECT_EQ(big.Copy(small), 3);
  EXPECT_EQ(Bytes(big), std::string("abc") + std::string(3, '\0'));

  Put(big, "uvwxyz");
  big.ZeroFrom(4);
  EXPECT_EQ(Bytes(big), std::string("uvwx") + std::string(2, '\0'));
  big.ZeroFrom(6);
  big.ZeroFrom(-1);
  EXPECT_EQ(Bytes(big), std::string("uvwx") + std::string(2, '\0'));

  uububffer empty;
  EXPECT_EQ(empty.Copy(big), 0);
  empty.Zero();

  // A buffer that refers into the other: the zero fill comes first, and reaches the source.
  Put(big, "uvwxyz");
  uububffer view;
  ASSERT_EQ(view.AttachPart(&big, 2), 0);
  // The view covers bytes 2 to 5. Clearing big wipes them before they are copied, so four zeros
  // are copied and counted.
  EXPECT_EQ(big.Copy(view), 4);
  EXPECT_EQ(Bytes(big), std::string(6, '\0'));
  Put(big, "uvwxyz");
  EXPECT_EQ(view.Copy(big), 4);
  // Clearing the view leaves "uv" and four zeros; copying the first four bytes to offset 2 then
  // gives "uvuv" and two zeros.
  EXPECT_EQ(Bytes(big), std::string("uvuv") + std::string(2, '\0'));
}

TEST(Buffer, AnOverwrittenCheckIsReportedAndCreateGoesOn) {
  uububffer b;
  b.flagDebugCheck = 0;
  testing::internal::CaptureStderr();
  EXPECT_EQ(b.create(4), 0);
  EXPECT_NE(
      testing::internal::GetCapturedStderr().find("(uububffer::create / flagDebugCheck != 54321)"),
      std::string::npos);
  EXPECT_EQ(Bytes(b), std::string(4, '\0'));
}

}  // namespace

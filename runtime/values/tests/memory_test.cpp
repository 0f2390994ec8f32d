/*
 * Tests the memory service over a CountingHeap that counts live blocks and frees and can be told
 * to fail. Pointers into kConstant are registered as a static range, so Free ignores them and
 * Reallocate copies out of them. Failures must end in the fatal allocation report with the byte
 * count. On Linux an address-space limit also makes real C++ allocations fail. The typed-store
 * checks cover conversion, padding and ownership of the old block.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "runtime/values/array_block.h"
#include "runtime/values/byte_set.h"
#include "runtime/values/date_time.h"
#include "runtime/values/memory.h"
#include "runtime/values/static_ranges.h"
#include "runtime/values/text_commands.h"
#include "runtime/values/text_value.h"
#include "test_support.h"

namespace runtime {
namespace {

using testing::Bytes;
using testing::CountingHeap;
using testing::FatalMessage;
using testing::TextReport;

// A constant range the tests own.
const char kConstant[8] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};

class MemoryTest : public ::testing::Test {
 protected:
  // Registered once for the suite, so every test sees kConstant as constant memory.
  static void SetUpTestSuite() { ProcessStaticRanges().Add(kConstant, sizeof kConstant); }
  CountingHeap heap;
};

TEST_F(MemoryTest, FreeIgnoresNullAndConstants) {
  Free(nullptr);
  // A pointer inside the range counts, not only its start.
  Free(const_cast<char*>(kConstant + 3));
  Free(const_cast<void*>(ConstantEmptyArray()));
  EXPECT_EQ(heap.frees(), 0);
  void* block = Allocate(4);
  Free(block);
  EXPECT_EQ(heap.frees(), 1);
  EXPECT_EQ(heap.live(), 0u);
}

TEST_F(MemoryTest, ReallocatingAConstantCopiesUpToTheRangeEnd) {
  // From offset 4 only the four bytes to the range end, "EFGH", can be copied into the new 16-byte
  // block.
  auto* tail = static_cast<char*>(Reallocate(const_cast<char*>(kConstant + 4), 16));
  EXPECT_NE(tail, kConstant + 4);
  EXPECT_EQ(std::string(tail, 4), "EFGH");
  auto* head = static_cast<char*>(Reallocate(const_cast<char*>(kConstant), 3));
  EXPECT_EQ(std::string(head, 3), "ABC");
  // The constant itself is never changed or freed.
  EXPECT_EQ(std::string(kConstant, 8), "ABCDEFGH");
  EXPECT_EQ(heap.live(), 2u);
  Free(tail);
  Free(head);
}

TEST_F(MemoryTest, ReallocateKeepsContentsAndTreatsNullAsAllocate) {
  auto* block = static_cast<char*>(Reallocate(nullptr, 2));
  std::memcpy(block, "xy", 2);
  block = static_cast<char*>(Reallocate(block, 4096));
  EXPECT_EQ(std::string(block, 2), "xy");
  Free(block);
  EXPECT_EQ(heap.live(), 0u);
}

TEST_F(MemoryTest, AllocationFailureIsFatalWithTheByteCount) {
  heap.fail = true;
  EXPECT_EQ(FatalMessage([] { Allocate(64); }), TextReport("分配 64 字节内存失败!"));
  void* block = nullptr;
  heap.fail = false;
  block = Allocate(8);
  heap.fail = true;
  // The report names the requested size, 100, not the old block's 8.
  EXPECT_EQ(FatalMessage([&] { Reallocate(block, 100); }), TextReport("分配 100 字节内存失败!"));
  heap.fail = false;
  // The block survived the failed reallocation, so freeing it keeps the live count right.
  Free(block);  // a failed reallocation leaves the block alone
}

#if defined(__linux__)
// Leaves this process `headroom` bytes of address space beyond what it has mapped, for the
// life of the object, so a large block really fails as on a machine out of memory.
class AddressSpaceLimit {
 public:
  explicit AddressSpaceLimit(rlim_t headroom) {
    getrlimit(RLIMIT_AS, &saved_);
    std::size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    rlimit lowered = saved_;
    // Limit = mapped pages × page size + headroom; with 64 MiB headroom, a 512 MiB request cannot
    // be mapped.
    lowered.rlim_cur = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + headroom;
    setrlimit(RLIMIT_AS, &lowered);
  }
  // Restored so later tests run without the limit.
  ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &saved_); }
  AddressSpaceLimit(const AddressSpaceLimit&) = delete;
  AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

 private:
  rlimit saved_{};
};
#endif

// C++ objects inside the commands (a text command's working strings) take the same way out
// as the memory service's own blocks, rather than an uncaught exception that aborts.
TEST_F(MemoryTest, RunningOutOfMemoryInsideATextCommandIsFatalWithTheByteCount) {
#if defined(__linux__)
  EXPECT_EQ(FatalMessage([] {
              AddressSpaceLimit limit(64 << 20);
              // The report names 536870913, one byte more than the 536870912 spaces requested.
              Spaces(512 << 20);
            }),
            TextReport("分配 536870913 字节内存失败!"));
  // The nothrow form still answers null without a report.
  void* block = nullptr;
  {
    AddressSpaceLimit limit(64 << 20);
    // Under the same limit the nothrow form gives null and no fatal report.
    block = ::operator new(std::size_t{512} << 20, std::nothrow);
  }
  EXPECT_EQ(block, nullptr);
#else
  GTEST_SKIP() << "needs a per-process address-space limit";
#endif
}

TEST_F(MemoryTest, JoinByteSetsOfRawBlocks) {
  const ByteSet a{1, 2};
  const ByteSet b{3, 4, 5};
  const void* parts[] = {a.block(), nullptr, b.block()};
  // Adopt takes ownership of the joined block so it is freed with the ByteSet.
  ByteSet joined = ByteSet::Adopt(JoinByteSets(parts));
  EXPECT_EQ(Bytes(joined), (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
  std::int32_t header[2];
  std::memcpy(header, joined.block(), sizeof header);
  EXPECT_EQ(header[0], 1);
  // The joined block starts with two 32-bit fields; the second is the joined byte count, 5.
  EXPECT_EQ(header[1], 5);

  const void* nothing[] = {nullptr, nullptr};
  // With every part null there is nothing to join, and the result is null rather than an empty
  // set.
  EXPECT_EQ(JoinByteSets(nothing), nullptr);
}

TEST_F(MemoryTest, StoreConvertsBoolsAndClampsDates) {
  std::int32_t flag = 0;
  const std::int32_t five = 5;
  // Any nonzero source stores 1; the answer is the 4 bytes taken.
  EXPECT_EQ(StoreWithConversion(tags::Bool, &flag, &five, sizeof five), 4u);
  EXPECT_EQ(flag, 1);
  const std::int32_t zero = 0;
  StoreWithConversion(tags::Bool, &flag, &zero, sizeof zero);
  EXPECT_EQ(flag, 0);

  struct DateCase {
    double stored;
    double kept;
  };
  // Values past either end are clamped to kLatestDateTime or kEarliestDateTime; one inside the
  // range is kept exactly.
  for (const DateCase& c : {DateCase{1e9, kLatestDateTime}, DateCase{-1e9, kEarliestDateTime},
                            DateCase{45000.25, 45000.25}}) {
    double date = 0;
    StoreWithConversion(tags::DateTime, &date, &c.stored, sizeof c.stored);
    EXPECT_EQ(date, c.kept);
  }
}

TEST_F(MemoryTest, StoreOfShortSourcePadsWithZerosAndKeepsTheRest) {
  std::uint8_t variable[8];
  std::memset(variable, 0xEE, sizeof variable);
  const std::uint8_t source[] = {0x11, 0x22};
  // Two source bytes fill the 4-byte integer's low bytes, the other two become zero, and the bytes
  // after the integer stay 0xEE.
  EXPECT_EQ(StoreWithConversion(tags::Integer, variable, source, sizeof source), 4u);
  EXPECT_EQ(std::vector<std::uint8_t>(variable, variable + 8),
            (std::vector<std::uint8_t>{0x11, 0x22, 0, 0, 0xEE, 0xEE, 0xEE, 0xEE}));
}

TEST_F(MemoryTest, TextStoreStopsAtZeroAndReplacesTheOldBlock) {
  char* variable = TextValue("old").release();
  // Copying stops at the first zero, and the answer 3 counts that zero; the old block is freed.
  EXPECT_EQ(StoreWithConversion(tags::Text, &variable, "ab\0cd", 5), 3u);
  EXPECT_STREQ(variable, "ab");
  EXPECT_EQ(heap.live(), 1u);  // "old" went back

  EXPECT_EQ(StoreWithConversion(tags::Text, &variable, "xyz", 3), 3u);
  EXPECT_STREQ(variable, "xyz");
  // An empty text leaves the variable null and frees "xyz", so nothing is live.
  EXPECT_EQ(StoreWithConversion(tags::Text, &variable, "\0", 1), 1u);
  EXPECT_EQ(variable, nullptr);
  EXPECT_EQ(heap.live(), 0u);
}

TEST_F(MemoryTest, ByteSetStoreCopiesIntoANewBlock) {
  void* variable = nullptr;
  const std::uint8_t source[] = {9, 0, 8};
  // All three bytes, zero included, go into a fresh block that the variable then owns.
  EXPECT_EQ(StoreWithConversion(tags::ByteSet, &variable, source, sizeof source), 3u);
  ByteSet stored = ByteSet::Adopt(variable);
  EXPECT_EQ(Bytes(stored), (std::vector<std::uint8_t>{9, 0, 8}));
}

}  // namespace
}  // namespace runtime

// Macro insertion when memory runs out at any allocation: nothing half built stays behind, the
// message of the operation is shown and nothing is posted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documents/makroinsert.h"
#include "documents/makroman.h"
#include "editor/tests/layfile_fixtures.h"
#include "platform/files.h"
#include "platform/testsupport/failing_new.h"
#include "platform/testsupport/scripted_responder.h"
#include "platform/testsupport/temp_dir.h"
#include "resources/commands.h"

namespace {

// Each sweep below raises an allocation budget from zero: the call runs with n allocations
// allowed, a failure must leave nothing behind, and the first n that suffices ends the loop. No
// file is written at this path, because building or copying an object needs only the path's text
// and the pin counts.
const std::string kPath = "/makros/REGLER.MAK";

TEST(MakroInsertMemory, BuildingAnObjectFailsWholeAtEveryAllocation) {
  bool built = false;
  // The 200 only bounds the sweep. If no smaller budget suffices, built stays false and the check
  // after the loop fails.
  for (long n = 0; n < 200 && !built; ++n) {
    SCOPED_TRACE(n);
    MakroStruct* m = nullptr;
    PinStruct *first = nullptr, *last = nullptr;
    failing_new::allocationsLeft = n;
    int rc = BuildMacroObject(kPath, 5, 2, m, first, last);
    // The limit is lifted before anything is checked, so the assertions can allocate freely.
    failing_new::allocationsLeft = -1;
    if (rc == MAKRO_READ_OK) {
      built = true;
      EXPECT_EQ(m->hMakroPins.size(), 7u);
      FreeMacroObject(m, first);
    } else {
      EXPECT_EQ(rc, MAKRO_NO_MEMORY);
      EXPECT_EQ(m, nullptr);
      EXPECT_EQ(first, nullptr);
      EXPECT_EQ(last, nullptr);
    }
  }
  EXPECT_TRUE(built);
}

TEST(MakroInsertMemory, ReadingAnInterfaceReportsMemoryAndLeavesNothing) {
  platform::TempDir tmp("makroinsert-oom");
  const std::string path = tmp.dir() + "M.MAK";
  // The offsets follow from the record sizes: the one pin of 19 bytes runs from 61 to 80, the
  // empty model and macro tables and the symbol stand at 80, and the symbol's 14 bytes end at 94.
  ASSERT_TRUE(platform::WriteFileAtomically(
      path, fx::Signature() + fx::Directory({{1, 61}, {0, 80}, {0, 80}, {1, 80}, {0, 94}, {0, 94}}) +
                fx::Pin(1, 100, 10, 117, 19, 0x69, 11, 0) + fx::Symbol(11, 80, 0, 103, 23, 0, 1, 1)));
  bool read = false;
  for (long n = 0; n < 200 && !read; ++n) {
    SCOPED_TRACE(n);
    // -1 is no possible count, so a success that failed to set them would show.
    int in = -1, out = -1;
    failing_new::allocationsLeft = n;
    int rc = ReadMacroInterface(path, in, out);
    failing_new::allocationsLeft = -1;
    if (rc == MAKRO_READ_OK) {
      read = true;
      EXPECT_EQ(in, 1);
      EXPECT_EQ(out, 0);
    } else {
      EXPECT_EQ(rc, MAKRO_NO_MEMORY);
      platform::ScriptedResponder boxes;
      MakroInterfaceMessage(nullptr, rc, path);
      ASSERT_EQ(boxes.boxes.size(), 1u);
      EXPECT_NE(boxes.boxes[0].caption.find("208"), std::string::npos);
    }
  }
  EXPECT_TRUE(read);
}

TEST(MakroInsertMemory, CopyingShows248AndPostsNothingUntilItSucceeds) {
  INIT_MAKROMAN();
  std::vector<int> posted;
  posted.reserve(4);  // recording the command allocates nothing
  MakroInsertHooks hooks;
  hooks.postCommand = [&posted](platform::WindowHandle, int command) { posted.push_back(command); };
  SetMakroInsertHooks(hooks);
  bool done = false;
  for (long n = 0; n < 200 && !done; ++n) {
    SCOPED_TRACE(n);
    platform::ScriptedResponder boxes;
    failing_new::sticky = false;  // the message itself may allocate again
    failing_new::allocationsLeft = n;
    int rc = COPYMAKRO(kPath, 2, 1);
    failing_new::allocationsLeft = -1;
    failing_new::sticky = true;
    if (rc == 0) {
      done = true;
      EXPECT_TRUE(boxes.boxes.empty());
      // The vector outlives all passes, so exactly one entry also proves that the failed passes
      // posted nothing.
      EXPECT_EQ(posted, std::vector<int>{CMD_INSERT_PREPARED_MAKRO});
    } else {
      ASSERT_EQ(boxes.boxes.size(), 1u);
      EXPECT_NE(boxes.boxes[0].caption.find("248"), std::string::npos) << boxes.boxes[0].caption;
      EXPECT_TRUE(posted.empty());
      EXPECT_EQ(MakroMan().pendingMakro, nullptr);
    }
  }
  EXPECT_TRUE(done);
  // The successful pass left its object pending and nothing took it. The hooks go too, since they
  // refer to the local vector.
  FreePendingMakroInsert();
  SetMakroInsertHooks({});
}

}  // namespace

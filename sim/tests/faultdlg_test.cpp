// The block run time's fault dialog as the program shows it: the library's texts in the dialog's
// items, the value field's rule applied by the library's own procedure as the user types and
// leaves the field, and the buttons that go on with or end the run.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "blm.h"
#include "platform/testsupport/scripted_responder.h"
#include "resources/dialogs.h"
#include "sim/faultdlg.h"

namespace {

using platform::ModalDialog;

struct Aborts : BlmCatchPoint {
  int count = 0;
};
void CountAbort(BlmCatchPoint* cp, int) { ++static_cast<Aborts*>(cp)->count; }

class FaultDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    resources::RegisterDialogs();
    host.size = sizeof host;
    host.context = this;
    host.message_box = [](void* self, const char* text, const char*, uint32_t) {
      static_cast<FaultDialogs*>(self)->boxes.push_back(text);
      return BLM_ID_OK;
    };
    host.run_dialog = [](void*, BlmDialog* d) { return RunFaultDialog(d, nullptr); };
    aborts.abort_run = CountAbort;
    INITHELPDLL(&host, nullptr, 0.1, &aborts);
  }
  void TearDown() override { FREEPOINTER(); }

  static ParEntryHead Block(const char* name, int32_t kid) {
    ParEntryHead rhd{};
    rhd.kid = kid;
    rhd.ktyp = BLM_KTYP_BLOCK;
    std::memcpy(rhd.name, name, std::strlen(name));
    return rhd;
  }

  platform::ScriptedResponder responder;
  BlmHost host{};
  Aborts aborts;
  std::vector<std::string> boxes;
};

TEST_F(FaultDialogs, TheValueFieldKeepsOnlyWhatTheLibraryAccepts) {
  // Leaving the field reports it; Enter presses OK with the focus still in the field.
  enum Action { Leave, Enter };
  struct Step {
    const char* typed;
    Action action;
    const char* fieldAfter;
    bool open;
  };
  const Step steps[] = {
      {"0.5", Leave, "1", true},    // below 1: the last accepted text comes back
      {"2,5", Enter, "1", true},    // a comma is no decimal point; OK does not end the dialog
      {"3", Leave, "3", true},      // accepted on leaving the field
      {"abc", Leave, "3", true},    // the accepted text, not the first one, comes back
      {"2.5", Enter, "2.5", false}, // accepted and taken with OK
  };
  std::vector<std::string> seenCaption, seenLines;
  responder.onDialog([&](ModalDialog& m) {
    seenCaption.push_back(m.description().caption);
    for (int id : {201, 202, 203}) seenLines.push_back(m.itemText(id));
    EXPECT_EQ(m.itemText(200), "1");
    EXPECT_EQ(m.focus(), 200);
    for (const Step& s : steps) {
      SCOPED_TRACE(s.typed);
      m.typeText(200, s.typed);
      if (s.action == Leave) {
        m.setFocus(1);
        m.focusLost(200);
      } else {
        m.command(1);
      }
      EXPECT_EQ(m.itemText(200), s.fieldAfter);
      EXPECT_EQ(!m.ended(), s.open);
      // A refused text takes the focus back into the field.
      bool refused = std::string(s.fieldAfter) != s.typed;
      if (refused) {
        EXPECT_EQ(m.focus(), 200);
      }
    }
  });
  double v = ERRORFUNCRETVAL(Block("PT1", 12), "Zeitkonstante\nzu klein", 1, 0.0);
  EXPECT_EQ(v, 2.5);
  EXPECT_EQ(responder.dialogsRun, std::vector<std::string>{"ERRORMESSAGERET"});
  EXPECT_EQ(seenCaption, std::vector<std::string>{"Modell: PT1 mit der ID: 12"});
  EXPECT_EQ(seenLines, (std::vector<std::string>{"Zeitkonstante", "zu klein", ""}));
  EXPECT_EQ(aborts.count, 0);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(FaultDialogs, TheButtonsGoOnOrEndTheRun) {
  struct Case {
    const char* name;
    int retVal;
    bool escape;
    int button;
    int abortsAfter;
  } cases[] = {
      {"fortsetzen", 0, false, 1, 0},
      {"beenden", 0, false, 2, 1},
      {"Escape ends like beenden", 0, true, 0, 1},
      {"Escape in the value dialog does not end the run", 1, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    aborts.count = 0;
    std::string value, line;
    responder.onDialog([&](ModalDialog& m) {
      value = m.itemText(204);
      line = m.itemText(201);
      if (c.escape) m.escape();
      else m.command(c.button);
      EXPECT_TRUE(m.ended());
    });
    // The library's texts are its own code page: the host shows them decoded.
    ERRORFUNCRETVAL(Block("GAIN", 3), "Verst\xE4rkung", c.retVal, 4.5);
    EXPECT_EQ(line, "Verstärkung");
    if (!c.retVal) {
      EXPECT_EQ(value, "4.5");
    }
    EXPECT_EQ(aborts.count, c.abortsAfter);
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(FaultDialogs, ADialogThatCannotBeShownSaysSo) {
  BlmDialog d{};
  d.template_name = "NO-SUCH-DIALOG";
  d.proc = [](BlmDialog*, int, int, const char*) { return 1; };
  EXPECT_EQ(RunFaultDialog(&d, nullptr), -1);
  d.template_name = "ERRORMESSAGE";
  d.proc = nullptr;
  EXPECT_EQ(RunFaultDialog(&d, nullptr), -1);
  EXPECT_EQ(RunFaultDialog(nullptr, nullptr), -1);
  EXPECT_TRUE(responder.dialogsRun.empty());
}

}  // namespace

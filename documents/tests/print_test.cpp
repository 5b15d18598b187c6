// Printing and clipboard export on drawings built record by record, with a printer that records
// what it is given and a PDF file in a temporary directory.
#include "documents/print.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "editor/tests/canvas_support.h"
#include "platform/testsupport/scripted_responder.h"
#include "resources/dialogs.h"

// Runs printing and clipboard export with scripted dialogs and looks at what arrives. A job passes
// the area dialog, disables the owner, starts the document, places one picture per page and ends
// or aborts; the recording printer notes these steps in a Job held by the fixture. Message
// handling during a job is a hook, through which a test can press the abort button in mid-job. The
// last fixture sends jobs to a PDF file named by an environment variable instead.
CANVAS_LEAK_SUPPRESSIONS

namespace {

namespace fs = std::filesystem;
using canvas::AddBlock;

// A printer that keeps what a job gave it.
struct Job {
  int started = 0, ended = 0, aborted = 0, newPages = 0;
  struct Placed {
    int width, height;
    double xMm, yMm;
    bool anyBlack;
  };
  std::vector<Placed> pictures;
  bool failStart = false;
};

// Holds a reference to the fixture's Job, so the record outlives the printer object, which belongs
// to the print job. The page is A4 in millimetres, and the page counts in the tests depend on it.
class RecordingPrinter : public platform::PrinterDevice {
 public:
  explicit RecordingPrinter(Job& job) : job_(job) {}
  std::string deviceName() const override { return "Testdrucker"; }
  std::string port() const override { return "LPT1"; }
  double pageWidthMm() const override { return 210; }
  double pageHeightMm() const override { return 297; }
  bool startDoc(const std::string& name) override {
    EXPECT_EQ(name, "Layout Editor");
    // Counted before the result is given, so a refused start shows up in started as well.
    ++job_.started;
    return !job_.failStart;
  }
  bool newPage() override {
    ++job_.newPages;
    return true;
  }
  bool drawPicture(const platform::Picture& p, double x, double y) override {
    // Looks for one black pixel and stops at the first. The mask drops the alpha byte, so just the
    // colour decides.
    bool black = false;
    for (int j = 0; j < p.height() && !black; ++j)
      for (int i = 0; i < p.width() && !black; ++i) black = (p.image().pixel(i, j) & 0xFFFFFF) == 0;
    job_.pictures.push_back({p.width(), p.height(), x, y, black});
    return true;
  }
  bool endDoc() override {
    ++job_.ended;
    return true;
  }
  void abortDoc() override { ++job_.aborted; }

 private:
  Job& job_;
};

const platform::WindowHandle kOwner = reinterpret_cast<platform::WindowHandle>(0x1234);

// Joins the drawing fixture with a printer and hooks under test control. The switches below are
// read when a job runs, so a test may change them between two jobs.
class Printing : public canvas::Canvas {
 protected:
  void SetUp() override {
    canvas::Canvas::SetUp();
    resources::RegisterDialogs();
    // A value left in the environment would send the jobs to a file instead of the recording
    // printer.
    unsetenv("TESSEL_PRINT_TO");
    INIT_PRINTMOD();
    PrintHooks hooks;
    hooks.enableWindow = [this](platform::WindowHandle w, bool on) {
      EXPECT_EQ(w, kOwner);
      enabled.push_back(on);
    };
    hooks.processPendingMessages = [this] {
      ++pumped;
      // Plays the user who presses the abort dialog's button while the job runs. Messages may also
      // be pumped when that dialog does not exist, hence the second condition.
      if (abortOnPump && PrintMod().abortDialog) PrintMod().abortDialog->command(platform::BUTTON_OK);
    };
    SetPrintHooks(hooks);
    // Called for a printer when a job needs one; null stands for a computer without a printer.
    // Each new printer writes into the same Job.
    platform::SetDefaultPrinterProvider([this]() -> std::unique_ptr<platform::PrinterDevice> {
      if (!printerThere) return nullptr;
      return std::make_unique<RecordingPrinter>(job);
    });
  }
  void TearDown() override {
    // Provider and hooks capture this fixture, so they are removed before it goes away.
    platform::SetDefaultPrinterProvider(nullptr);
    SetPrintHooks(PrintHooks{});
    unsetenv("TESSEL_PRINT_TO");
    canvas::Canvas::TearDown();
  }
  std::vector<uint16_t> Kinds(const platform::ScriptedResponder& r) {
    std::vector<uint16_t> kinds;
    // The number follows the ten characters "ZEDRIX  - " of the caption, so "ZEDRIX  - 213" gives
    // 213. A caption without a number there makes stoi throw.
    for (const platform::MessageBoxRequest& b : r.boxes) kinds.push_back(static_cast<uint16_t>(std::stoi(b.caption.substr(10))));
    return kinds;
  }
  Job job;
  bool printerThere = true;
  bool abortOnPump = false;
  int pumped = 0;
  std::vector<bool> enabled;
};

TEST_F(Printing, TheAreaDialogsPreselectByTheSelection) {
  AddBlock("P", 100, 100);
  struct Case {
    const char* name;
    bool select;
    int (*run)(platform::WindowHandle);
    int selectedId, drawnId;
  };
  const Case cases[] = {
      {"print, nothing selected", false, PRINT, IDC_PRINT_SELECTED, IDC_PRINT_DRAWN},
      {"print, a block selected", true, PRINT, IDC_PRINT_SELECTED, IDC_PRINT_DRAWN},
      {"clipboard, nothing selected", false, SAVEINCLIPBOARD, IDC_CLIP_SELECTED, IDC_CLIP_DRAWN},
      {"clipboard, a block selected", true, SAVEINCLIPBOARD, IDC_CLIP_SELECTED, IDC_CLIP_DRAWN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the selection left by the case before; the block stays in the drawing. The click at
    // (110, 110) then hits the block placed at (100, 100).
    EDITFUNKTIONRUECKSETZEN(0);
    if (c.select) OSELEKTIEREN(110, 110, 1);
    platform::ScriptedResponder r;
    // The expectations stand inside the handler, so without this flag the case would pass even if
    // no dialog came up.
    bool seen = false;
    r.onDialog([&](platform::ModalDialog& d) {
      seen = true;
      EXPECT_EQ(d.enabled(c.selectedId), c.select);
      EXPECT_EQ(d.checked(c.selectedId), c.select);
      EXPECT_EQ(d.checked(c.drawnId), !c.select);
      d.command(platform::BUTTON_CANCEL);
    });
    EXPECT_EQ(c.run(kOwner), -1);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(r.boxes.empty());
    EXPECT_EQ(job.started, 0);
  }
}

TEST_F(Printing, AnEmptyDrawingIsRefusedBeforeAnyDialog) {
  for (int (*run)(platform::WindowHandle) : {PRINT, SAVEINCLIPBOARD}) {
    platform::ScriptedResponder r;
    EXPECT_EQ(run(kOwner), -1);
    EXPECT_TRUE(r.dialogsRun.empty());
    // Message 212 comes before a choice of area is offered, for printing and clipboard alike.
    EXPECT_EQ(Kinds(r), std::vector<uint16_t>{212});
  }
}

TEST_F(Printing, AnAbortedJobIsReportedAndTheNextJobPrints) {
  AddBlock("P", 100, 100);
  {
    platform::ScriptedResponder r;
    r.onDialog([](platform::ModalDialog& d) { d.command(platform::BUTTON_OK); });
    abortOnPump = true;
    EXPECT_EQ(PRINT(kOwner), -1);
    EXPECT_EQ(Kinds(r), std::vector<uint16_t>{213});
    EXPECT_EQ(job.aborted, 1);
    EXPECT_EQ(job.ended, 0);
    // The owner is disabled for the job and must be enabled again even when it is aborted, or the
    // program could no longer be used.
    EXPECT_EQ(enabled, (std::vector<bool>{false, true}));
    EXPECT_EQ(PrintMod().abortDialog, nullptr);
  }
  {
    platform::ScriptedResponder r;
    r.onDialog([](platform::ModalDialog& d) { d.command(platform::BUTTON_OK); });
    abortOnPump = false;
    // Assigns into the same object, so it stays the one the printer provider hands to each new
    // printer.
    job = Job{};
    enabled.clear();
    EXPECT_EQ(PRINT(kOwner), 1);
    EXPECT_TRUE(r.boxes.empty());
    EXPECT_EQ(job.ended, 1);
    EXPECT_EQ(job.aborted, 0);
    ASSERT_EQ(job.pictures.size(), 1u);
    EXPECT_TRUE(job.pictures[0].anyBlack);
    EXPECT_EQ(enabled, (std::vector<bool>{false, true}));
    EXPECT_GT(pumped, 0);
  }
}

TEST_F(Printing, WithoutAPrinterTheOwnerStaysEnabled) {
  AddBlock("P", 100, 100);
  printerThere = false;
  platform::ScriptedResponder r;
  r.onDialog([](platform::ModalDialog& d) { d.command(platform::BUTTON_OK); });
  EXPECT_EQ(PRINT(kOwner), -1);
  EXPECT_EQ(Kinds(r), std::vector<uint16_t>{213});
  // With no printer there is no job, so the owner is never disabled. The pair checked at the end
  // therefore comes from the second attempt alone.
  EXPECT_TRUE(enabled.empty());

  // A printer that refuses the job: reported, and the owner is enabled again.
  printerThere = true;
  job.failStart = true;
  platform::ScriptedResponder r2;
  r2.onDialog([](platform::ModalDialog& d) { d.command(platform::BUTTON_OK); });
  EXPECT_EQ(PRINT(kOwner), -1);
  EXPECT_EQ(Kinds(r2), std::vector<uint16_t>{213});
  EXPECT_EQ(enabled, (std::vector<bool>{false, true}));
}

TEST_F(Printing, TheWholeEditingAreaGoesOnAsManyPagesAsItNeedsAtScreenSize) {
  AddBlock("P", 100, 100);
  platform::ScriptedResponder r;
  r.onDialog([](platform::ModalDialog& d) {
    d.command(IDC_PRINT_ALL);
    d.setItemText(IDC_PRINT_MARGIN_LEFT, "10");
    d.setItemText(IDC_PRINT_MARGIN_TOP, "20");
    d.command(platform::BUTTON_OK);
  });
  // Returns 1 for eight pages as well as for one, so the value means success and not a page count.
  ASSERT_EQ(PRINT(kOwner), 1);
  // A4 at 96 dots per inch: 190 x 257 mm inside the margins are 718 x 971 pixels, so the
  // 2398 x 1606 surface takes 4 columns and 2 rows.
  ASSERT_EQ(job.pictures.size(), 8u);
  // One less than the pictures, since the first page comes with the start of the document.
  EXPECT_EQ(job.newPages, 7);
  EXPECT_EQ(job.pictures[0].width, 718);
  EXPECT_EQ(job.pictures[0].height, 971);
  EXPECT_TRUE(job.pictures[0].anyBlack);  // the block at (100, 100)
  // Pages run row by row, so picture 3 ends the first row with the remaining 2398 - 2154 = 244
  // pixels, and picture 7 ends the second with 1606 - 971 = 635 pixels of height.
  EXPECT_EQ(job.pictures[3].width, 2398 - 3 * 718);
  EXPECT_EQ(job.pictures[7].height, 1606 - 971);
  EXPECT_FALSE(job.pictures[7].anyBlack);
  for (const Job::Placed& p : job.pictures) {
    EXPECT_EQ(p.xMm, 10);
    EXPECT_EQ(p.yMm, 20);
  }
  EXPECT_EQ(PrintMod().marginTopMm, 20);
}

TEST_F(Printing, AMarginThatIsNoNumberKeepsTheDialogOpen) {
  AddBlock("P", 100, 100);
  platform::ScriptedResponder r;
  r.onDialog([](platform::ModalDialog& d) {
    EXPECT_EQ(d.itemText(IDC_PRINT_MARGIN_LEFT), "10");
    d.setItemText(IDC_PRINT_MARGIN_LEFT, "zehn");
    d.command(platform::BUTTON_OK);
    EXPECT_FALSE(d.ended());
    // The refused text is replaced by the last valid margin and the field gets the focus. The
    // second OK then succeeds with a decimal comma, which reaches the printer as 12.5 mm.
    EXPECT_EQ(d.itemText(IDC_PRINT_MARGIN_LEFT), "10");
    EXPECT_EQ(d.focus(), IDC_PRINT_MARGIN_LEFT);
    d.setItemText(IDC_PRINT_MARGIN_LEFT, "12,5");
    d.command(platform::BUTTON_OK);
  });
  ASSERT_EQ(PRINT(kOwner), 1);
  ASSERT_FALSE(job.pictures.empty());
  EXPECT_EQ(job.pictures[0].xMm, 12.5);
}

// Page sizes are cut down to whole pixels: 277 mm at 96 dots per inch are 1046.9, giving 1046. A
// height of 1047 therefore needs a second row holding one pixel. Margins of 105 on both sides use
// up the 210 mm, and no page is planned.
TEST_F(Printing, PagesOfAnArea) {
  struct Case {
    const char* name;
    Rect16 area;
    double left, top;
    size_t pages;
    Rect16 last;
  };
  // 210 x 297 mm less 2 x 10 mm: 718 x 1046 pixels a page.
  const Case cases[] = {
      {"small area", MakeRect(5, 5, 105, 55), 10, 10, 1, MakeRect(5, 5, 105, 55)},
      {"exactly one page wide", MakeRect(0, 0, 718, 10), 10, 10, 1, MakeRect(0, 0, 718, 10)},
      {"one pixel more", MakeRect(0, 0, 719, 10), 10, 10, 2, MakeRect(718, 0, 719, 10)},
      {"two rows", MakeRect(50, 0, 60, 1047), 10, 10, 2, MakeRect(50, 1046, 60, 1047)},
      {"margins leave no room", MakeRect(0, 0, 10, 10), 105, 10, 0, Rect16{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<PrintPage> pages = PlanPages(c.area, 210, 297, c.left, c.top);
    ASSERT_EQ(pages.size(), c.pages);
    // back() must not be called on an empty vector, which the case without room produces.
    if (!pages.empty()) {
      EXPECT_EQ(pages.back().area, c.last);
    }
  }
}

TEST_F(Printing, MarginTexts) {
  struct Case {
    const char* text;
    bool ok;
    double mm;
  };
  // Accepted are 0 to 99 with a comma or point and blanks around. "nan" needs a case of its own,
  // as common number parsers read it as a number.
  const Case cases[] = {{"10", true, 10},   {"12,5", true, 12.5}, {" 7.5 ", true, 7.5}, {"0", true, 0},
                        {"99", true, 99},   {"", false, 0},       {"-1", false, 0},     {"100", false, 0},
                        {"1,2,3", false, 0}, {"abc", false, 0},   {"nan", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Lies outside the accepted range, so a parser that reports success without storing a value is
    // noticed. After a refusal the value is not looked at.
    double mm = -5;
    EXPECT_EQ(ParseMarginMm(c.text, mm), c.ok);
    if (c.ok) {
      EXPECT_EQ(mm, c.mm);
    }
  }
}

TEST_F(Printing, TheClipboardGetsExactlyTheDrawnArea) {
  AddBlock("P", 100, 100);
  AddBlock("I", 400, 250);
  Rect16 drawn;
  ASSERT_TRUE(GIBGEZEICHNETENBEREICH(drawn));
  platform::ScriptedResponder r;
  // OK alone is enough: nothing is selected, so the drawn area is preselected.
  r.onDialog([](platform::ModalDialog& d) { d.command(platform::BUTTON_OK); });
  ASSERT_EQ(SAVEINCLIPBOARD(kOwner), 0);
  std::unique_ptr<platform::Picture> pic = platform::ClipboardPicture();
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->width(), drawn.right - drawn.left);
  EXPECT_EQ(pic->height(), drawn.bottom - drawn.top);
  // The blocks are in it, where the drawing has them relative to the area's corner.
  auto blackNear = [&](int x0, int y0) {
    for (int y = y0; y < y0 + 45; ++y)
      for (int x = x0; x < x0 + 45; ++x)
        if ((pic->image().pixel(x - drawn.left, y - drawn.top) & 0xFFFFFF) == 0) return true;
    return false;
  };
  EXPECT_TRUE(blackNear(100, 100));
  EXPECT_TRUE(blackNear(400, 250));
}

// Adds a directory for the PDF files. The tests set TESSEL_PRINT_TO themselves, after
// Printing::SetUp has cleared it, and Printing::TearDown clears it again.
class PdfPrinting : public Printing {
 protected:
  void SetUp() override {
    Printing::SetUp();
    dir = fs::temp_directory_path() / ("print_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    fs::remove_all(dir);
    Printing::TearDown();
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path dir;
};

TEST_F(PdfPrinting, TheJobGoesIntoTheNamedFileAndAFailedJobKeepsAnEarlierOne) {
  AddBlock("P", 100, 100);
  fs::path pdf = dir / "OUT.pdf";
  setenv("TESSEL_PRINT_TO", pdf.c_str(), 1);
  {
    platform::ScriptedResponder r;
    r.onDialog([](platform::ModalDialog& d) { d.command(platform::BUTTON_OK); });
    ASSERT_EQ(PRINT(kOwner), 1);
    EXPECT_TRUE(r.boxes.empty());
  }
  std::string first = Read(pdf);
  EXPECT_EQ(first.substr(0, 5), "%PDF-");
  {
    platform::ScriptedResponder r;
    r.onDialog([](platform::ModalDialog& d) { d.command(platform::BUTTON_OK); });
    abortOnPump = true;
    EXPECT_EQ(PRINT(kOwner), -1);
    EXPECT_EQ(Kinds(r), std::vector<uint16_t>{213});
  }
  // The aborted job was aimed at the same name, and the earlier PDF must still be there byte for
  // byte.
  EXPECT_EQ(Read(pdf), first);
  {
    // A file in a directory that does not exist: the system's number names the file.
    abortOnPump = false;
    setenv("TESSEL_PRINT_TO", (dir / "missing" / "OUT.pdf").c_str(), 1);
    platform::ScriptedResponder r;
    r.onDialog([](platform::ModalDialog& d) { d.command(platform::BUTTON_OK); });
    EXPECT_EQ(PRINT(kOwner), -1);
    std::vector<uint16_t> kinds = Kinds(r);
    // Two messages in this order: first the system's error with the file name, then the general
    // 213 also seen after an abort.
    ASSERT_EQ(kinds.size(), 2u);
    EXPECT_TRUE(kinds[0] == 2 || kinds[0] == 3) << kinds[0];
    EXPECT_EQ(kinds[1], 213);
    EXPECT_NE(r.boxes[0].text.find("OUT.pdf"), std::string::npos);
  }
  // OUT.pdf is the sole entry left: the aborted job leaves no partial file behind, and the failed
  // one does not create the missing directory.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

}  // namespace

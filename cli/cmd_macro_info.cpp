// tessel-cli macro-info FILE.MAK: what the macro information dialog shows for a macro file — the
// file, the number of layout files that use it and their paths. The dialog itself runs (the same
// checks, messages and registry reading as in the program); its controls are read instead of
// shown.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/options.h"
#include "documents/makroinfo.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/paths.h"

namespace {

const char* const kUsage = "macro-info FILE.MAK [--json]";

// Passes the boxes on and takes down what dialog 451 shows, ending it with OK.
class InfoReader : public platform::Responder {
 public:
  explicit InfoReader(platform::Responder* boxes) : boxes_(boxes) {}
  int messageBox(const platform::MessageBoxRequest& request) override {
    return boxes_ ? boxes_->messageBox(request) : platform::DefaultButton(request.style);
  }
  int runModal(platform::ModalDialog& dialog) override {
    dialog.initialize();
    if (dialog.description().name == std::to_string(IDD_MAKROINFO)) {
      shown = true;
      file = dialog.itemText(IDC_MAKROINFO_FILE);
      count = dialog.itemText(IDC_MAKROINFO_COUNT);
      if (const std::vector<std::string>* items = dialog.listItemsIfAny(IDC_MAKROINFO_LAYOUTS)) layouts = *items;
    }
    if (!dialog.ended()) dialog.end(platform::BUTTON_OK);
    return dialog.result();
  }

  bool shown = false;
  std::string file, count;
  std::vector<std::string> layouts;

 private:
  platform::Responder* boxes_;
};

int RunMacroInfo(const cli::Invocation& inv) {
  cli::Options o(inv, kUsage);
  o.flag("--json");
  if (int exit = o.parse()) return exit;
  if (int exit = o.files(1, 1)) return exit;
  InfoReader reader(platform::CurrentResponder());
  platform::Responder* previous = platform::SetResponder(&reader);
  int rc = SHOWINFOABOUTMAKROFILE(nullptr, platform::AbsolutePath(o.file(0)));
  platform::SetResponder(previous);
  if (rc != 0 || !reader.shown) return cli::EXIT_REFUSED;
  if (o.has("--json")) {
    std::fprintf(inv.out, "{\"kind\":\"macro info\",\"file\":%s,\"layouts\":%s,\"paths\":[", cli::JsonString(reader.file).c_str(),
                 reader.count.c_str());
    for (size_t i = 0; i < reader.layouts.size(); ++i)
      std::fprintf(inv.out, "%s%s", i ? "," : "", cli::JsonString(reader.layouts[i]).c_str());
    std::fprintf(inv.out, "]}\n");
  } else {
    std::fprintf(inv.out, "macro file: %s\nused in %s layout files\n", reader.file.c_str(), reader.count.c_str());
    for (const std::string& layout : reader.layouts) std::fprintf(inv.out, "  %s\n", layout.c_str());
  }
  return cli::EXIT_DONE;
}

}  // namespace

TESSEL_CLI_COMMAND(macro_info, "macro-info", kUsage, "what the macro information shows: the file and the layouts using it",
                   RunMacroInfo);

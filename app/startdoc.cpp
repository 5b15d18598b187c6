/*
 * Opens the document named at start-up and makes it the current one. The steps that can refuse a
 * file work on a local Layout, and the current drawing is released only after they succeed. A
 * refusal therefore shows a message and returns -1 with g_doc unchanged.
 */
#include "app/startdoc.h"

#include <cctype>

#include "app/errorproc.h"
#include "editor/datamod.h"
#include "editor/layfile.h"
#include "editor/modelbmps.h"
#include "platform/files.h"
#include "platform/gui/window.h"
#include "translator/workfiles.h"

namespace {
StartDocumentState g_doc;

std::string Upper(std::string s) {
  // toupper is undefined for negative values, hence the step through unsigned char.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

StartDocumentState& StartDocument() { return g_doc; }

std::string DocumentTitle(const std::string& path) { return "ZEDRIX - " + (path.empty() ? "(OHNE NAMEN)" : path); }

int OpenStartDocument(platform::WindowHandle mainWindow, const std::string& requested) {
  std::string path = platform::ResolveCaseInsensitive(requested);
  std::string name = platform::FileNameOf(path);
  size_t dot = name.rfind('.');
  // The extension keeps its dot, so "plan.lay" gives ".LAY"; a name without a dot gives an empty
  // one and is refused.
  std::string ext = dot == std::string::npos ? "" : Upper(name.substr(dot));
  const unsigned style = platform::BOX_OK | platform::BOX_ICONINFORMATION;
  if (ext != ".LAY" && ext != ".MAK") {
    ERRORPROC(mainWindow, 205, style, path.c_str());
    return -1;
  }
  Layout loaded;
  int rc = ReadLayoutFile(path, loaded);
  if (rc == 0) rc = CREATECHAINLAYOUT(loaded);
  if (rc != 0) {
    ERRORPROC(mainWindow, LoadFailureMessage(rc), style, path.c_str());
    return -1;
  }
  READMODELBMPS(loaded.hModelFirst);

  // The start drawing is empty and unchanged: it is replaced without a question.
  Layout old;
  GETLAYOUT(old);
  // The bitmaps are reached through the old layout's model chain, so they go before the layout
  // itself.
  FREEMODELBMPS(old.hModelFirst);
  FREELAYOUT(old);
  SETLAYOUT(loaded);
  RECOMPUTELAYOUTFACTS();

  g_doc.path = path;
  g_doc.directory = platform::DirectoryOf(path);
  if (mainWindow) platform::SetWindowText(mainWindow, DocumentTitle(path));

  SETKINDOFFILE(1);
  // The extension check guarantees that a dot was found. "plan.mak" is passed on as "PLAN" with 1.
  SETLOADFILENAME(Upper(name.substr(0, dot)), ext == ".MAK" ? 1 : 0);
  FIND_SIMFILES(SETKINDOFFILE(0));
  return 0;
}

/*
 * Loads a help file and shows one of its topics as HTML in a single text browser window.
 * ShowHelpTopic and ShowHelpKeyword both go through Load, pick a topic and hand it to Show, which
 * builds the window when there is none and fills it. One static Viewer keeps the parsed file and
 * the window between calls, so a link click looks up its target in the file loaded last.
 */
#include "platform/gui/helpviewer.h"

#include <QApplication>
#include <QTextBrowser>
#include <QUrl>

#include <memory>

#include "platform/files.h"
#include "platform/helpfile.h"

namespace platform {

namespace {

struct Viewer {
  std::string path;
  std::optional<HelpFile> file;
  std::string error;
  QTextBrowser* window = nullptr;
  int topic = -1;
};

Viewer& TheViewer() {
  static Viewer v;
  return v;
}

QString Escaped(const std::string& s) { return QString::fromStdString(s).toHtmlEscaped(); }

void Show(const HelpTopic* t) {
  Viewer& v = TheViewer();
  if (!v.window) {
    v.window = new QTextBrowser;
    v.window->setObjectName("helpviewer");
    v.window->setWindowTitle(QString::fromUtf8("ZEDRIX - Hilfe"));
    // Link targets such as topic:12 are no documents the browser could load; the click handler
    // below takes the number 12 from the URL's path.
    v.window->setOpenLinks(false);
    v.window->resize(560, 480);
    QObject::connect(v.window, &QTextBrowser::anchorClicked, v.window, [](const QUrl& url) {
      Viewer& vv = TheViewer();
      if (vv.file) Show(vv.file->byNumber(url.path().toInt()));
    });
    QObject::connect(v.window, &QObject::destroyed, [] { TheViewer().window = nullptr; });
  }
  QString html;
  if (!v.file) {
    html = "<p>" + Escaped("Die Hilfedatei " + v.path + " kann nicht gelesen werden.") + "</p><p>" + Escaped(v.error) +
           "</p>";
    v.topic = -1;
  } else if (t) {
    html = "<h2>" + Escaped(t->title) + "</h2>";
    // Escaping comes first, or the inserted line breaks would be escaped too.
    for (const std::string& p : t->paragraphs) html += "<p>" + Escaped(p).replace('\n', "<br>") + "</p>";
    if (!t->links.empty()) {
      html += "<ul>";
      for (const HelpLink& l : t->links)
        html += "<li><a href=\"topic:" + QString::number(l.topic) + "\">" + Escaped(l.title) + "</a></li>";
      html += "</ul>";
    }
    v.topic = t->number;
  }
  v.window->setHtml(html);
  v.window->show();
  v.window->raise();
}

bool Load(const std::string& path) {
  Viewer& v = TheViewer();
  // A file already parsed is reused without reading it again; after a failure file is empty, so
  // the same path is tried anew.
  if (v.path == path && v.file) return true;
  v.path = path;
  v.file.reset();
  auto text = ReadWholeFile(path);
  if (!text) {
    v.error = "Fehler " + std::to_string(FileError());
    return false;
  }
  v.file = ParseHelpFile(*text, &v.error);
  return v.file.has_value();
}

}  // namespace

bool ShowHelpTopic(const std::string& path, int number) {
  bool ok = Load(path);
  const HelpFile* f = ok ? &*TheViewer().file : nullptr;
  const HelpTopic* t = f ? f->byNumber(number) : nullptr;
  if (f && !t) t = f->byNumber(0);
  // Also reached after a failed load, with null, so that the window shows the error.
  Show(t);
  return ok;
}

bool ShowHelpKeyword(const std::string& path, const std::string& keyword) {
  bool ok = Load(path);
  const HelpFile* f = ok ? &*TheViewer().file : nullptr;
  const HelpTopic* t = f ? f->byKeyword(keyword) : nullptr;
  if (f && !t) t = f->byNumber(0);
  Show(t);
  return ok;
}

void CloseHelpViewer() {
  Viewer& v = TheViewer();
  if (v.window) {
    v.window->close();
    delete v.window;
    v.window = nullptr;
  }
  // The parsed file stays, so reopening the same path needs no read.
  v.topic = -1;
}

int HelpViewerTopic() { return TheViewer().window ? TheViewer().topic : -1; }

}  // namespace platform

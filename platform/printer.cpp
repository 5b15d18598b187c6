/*
 * Collects a print job as a PDF in memory and stores it under its path when the job ends, chooses
 * the default print device, and carries pictures to and from the clipboard. startDoc builds a
 * chain in which the painter draws on the writer and the writer fills the buffer. painter_ doubles
 * as the sign of an open job: while it is null, newPage, drawPicture and endDoc return false.
 */
#include "platform/printer.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cstdlib>

#include "platform/files.h"

namespace platform {

namespace {

PrinterProvider& Provider() {
  static PrinterProvider provider;
  return provider;
}

// The PDF is made in memory at 96 dots per inch, so a picture's pixel is one device unit, and
// written out when the job ends.
class PdfPrinter : public PrinterDevice {
 public:
  explicit PdfPrinter(std::string path) : path_(std::move(path)) {}
  ~PdfPrinter() override { abortDoc(); }

  std::string deviceName() const override { return "PDF"; }
  std::string port() const override { return path_; }
  double pageWidthMm() const override { return 210.0; }
  double pageHeightMm() const override { return 297.0; }

  bool startDoc(const std::string& jobName) override {
    // A job still open is dropped here, so a second startDoc begins with an empty buffer.
    abortDoc();
    buffer_ = std::make_unique<QBuffer>();
    buffer_->open(QIODevice::WriteOnly);
    writer_ = std::make_unique<QPdfWriter>(buffer_.get());
    writer_->setTitle(QString::fromStdString(jobName));
    writer_->setCreator(QStringLiteral("tessel"));
    writer_->setResolution(static_cast<int>(kScreenDotsPerInch));
    writer_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(writer_.get())) {
      abortDoc();
      SetFileError(SYSERR_GENERAL_FAILURE);
      return false;
    }
    return true;
  }

  bool newPage() override { return painter_ && writer_->newPage(); }

  bool drawPicture(const Picture& picture, double xMm, double yMm) override {
    if (!painter_) return false;
    // 96 / 25.4 is about 3.78 units per millimetre, so an xMm of 25.4 lands on unit 96.
    double perMm = kScreenDotsPerInch / 25.4;
    painter_->drawImage(QPointF(xMm * perMm, yMm * perMm), picture.image());
    return true;
  }

  bool endDoc() override {
    if (!painter_) return false;
    // end() completes the PDF, so the bytes are taken from the buffer only after it.
    bool ok = painter_->end();
    painter_.reset();
    writer_.reset();
    std::string bytes = buffer_->data().toStdString();
    buffer_.reset();
    if (!ok) {
      SetFileError(SYSERR_GENERAL_FAILURE);
      return false;
    }
    return WriteFileAtomically(path_, bytes);
  }

  void abortDoc() override {
    if (painter_ && painter_->isActive()) painter_->end();
    // Released in reverse order of creation, since the painter uses the writer and the writer uses
    // the buffer.
    painter_.reset();
    writer_.reset();
    buffer_.reset();
  }

 private:
  std::string path_;
  std::unique_ptr<QBuffer> buffer_;
  std::unique_ptr<QPdfWriter> writer_;
  std::unique_ptr<QPainter> painter_;
};

}  // namespace

std::unique_ptr<PrinterDevice> OpenPdfPrinter(const std::string& path) { return std::make_unique<PdfPrinter>(path); }

void SetDefaultPrinterProvider(PrinterProvider provider) { Provider() = std::move(provider); }

std::unique_ptr<PrinterDevice> OpenDefaultPrinter() {
  const char* to = std::getenv("TESSEL_PRINT_TO");
  // A variable that is set but empty counts as unset and falls through to the provider.
  if (to && *to) return OpenPdfPrinter(to);
  // Calling an empty std::function throws, hence the test before the call.
  return Provider() ? Provider()() : nullptr;
}

bool SetClipboardPicture(const Picture& picture) {
  // The cast gives null both without an application object and with a console-only one; the
  // clipboard needs a QGuiApplication.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return false;
  clipboard->setImage(picture.image());
  return true;
}

std::unique_ptr<Picture> ClipboardPicture() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return nullptr;
  QImage image = QGuiApplication::clipboard()->image();
  if (image.isNull()) return nullptr;
  return std::make_unique<Picture>(std::move(image));
}

}  // namespace platform

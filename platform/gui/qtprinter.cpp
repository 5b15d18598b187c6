/*
 * Prints pictures through Qt on the system's default printer, looked up anew each time the
 * installed provider is called. A job runs from startDoc through drawPicture and newPage to endDoc
 * or abortDoc. The painter exists just for that span, and its presence is what marks a job as
 * open. Positions come in millimetres and are turned into printer dots.
 */
#include "platform/gui/qtprinter.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <memory>

#include "platform/files.h"
#include "platform/printer.h"

namespace platform {

namespace {

class QtPrinter : public PrinterDevice {
 public:
  explicit QtPrinter(const QPrinterInfo& info) : printer_(info, QPrinter::HighResolution), info_(info) {
    // Full page with zero margins puts the origin at the paper's corner, matching the fullRect
    // sizes reported below.
    printer_.setFullPage(true);
    printer_.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  }
  ~QtPrinter() override { abortDoc(); }

  std::string deviceName() const override { return info_.printerName().toStdString(); }
  // Printers here have no port of their own; where the system says where one stands, that is shown.
  std::string port() const override {
    QString where = info_.location();
    return where.isEmpty() ? std::string("lokal") : where.toStdString();
  }
  double pageWidthMm() const override { return printer_.pageLayout().fullRect(QPageLayout::Millimeter).width(); }
  double pageHeightMm() const override { return printer_.pageLayout().fullRect(QPageLayout::Millimeter).height(); }

  bool startDoc(const std::string& jobName) override {
    printer_.setDocName(QString::fromStdString(jobName));
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(&printer_)) {
      painter_.reset();
      SetFileError(SYSERR_GENERAL_FAILURE);
      return false;
    }
    return true;
  }
  bool newPage() override { return painter_ && printer_.newPage(); }
  bool drawPicture(const Picture& picture, double xMm, double yMm) override {
    if (!painter_) return false;
    // Positions scale by dots per millimetre, picture sizes by printer dots per screen dot: at 600
    // dpi, 10 mm becomes about 236 dots.
    double perMm = printer_.resolution() / 25.4;
    double scale = printer_.resolution() / kScreenDotsPerInch;
    QRectF target(xMm * perMm, yMm * perMm, picture.width() * scale, picture.height() * scale);
    painter_->drawImage(target, picture.image());
    return true;
  }
  bool endDoc() override {
    if (!painter_) return false;
    bool ok = painter_->end();
    painter_.reset();
    if (!ok) SetFileError(SYSERR_GENERAL_FAILURE);
    return ok;
  }
  void abortDoc() override {
    if (!painter_) return;
    // The abort comes before the painter's end, since ending first would finish the job and let it
    // print.
    printer_.abort();
    if (painter_->isActive()) painter_->end();
    painter_.reset();
  }

 private:
  QPrinter printer_;
  QPrinterInfo info_;
  std::unique_ptr<QPainter> painter_;
};

}  // namespace

void InstallQtPrinterProvider() {
  SetDefaultPrinterProvider([]() -> std::unique_ptr<PrinterDevice> {
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return nullptr;
    return std::make_unique<QtPrinter>(info);
  });
}

}  // namespace platform

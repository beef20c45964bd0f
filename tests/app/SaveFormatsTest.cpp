// Save on each page writes the format of the export table that the chosen
// name selects there, with that format's own writer; a name that selects
// none writes nothing.
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include "CCompareView.h"
#include "CommandIds.h"
#include "CompareSpreadsheet.h"
#include "ExportFormats.h"
#include "FileBytes.h"
#include "FrameFixture.h"
#include "ReportSettings.h"
#include "SignalUnits.h"
#include "ZipParts.h"

namespace {

class SaveFormats : public FrameFixture {
 protected:
  void ShowPage(ExportPlace place) {
    frame->show();
    if (place == ExportPlace::OpenedPage) frame->ShowOpenedPage();
    if (place == ExportPlace::ComparePage)
      frame->PageArea()->setActiveSubWindow(
          qobject_cast<QMdiSubWindow*>(frame->CompareChart()->parentWidget()));
    if (place == ExportPlace::LivePage) frame->OpenLivePage();
    QApplication::processEvents();
  }

  // Save with the name chosen; the value dialog a format asks first is
  // closed as soon as it shows.
  void Save(const QString& chosen) {
    prompts.files = {chosen};
    QTimer::singleShot(0, frame.get(), [] {
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    frame->OnCommand(cmd::kSaveData);
  }

  ExportInputs InputsFor(ExportPlace place) {
    if (place == ExportPlace::ComparePage) {
      ExportInputs in;
      in.compare = &compareDoc;
      in.texts = ReportTextsFrom(*settings);
      return in;
    }
    return DocumentInputs(place == ExportPlace::LivePage ? static_cast<CKIVDoc&>(liveDoc) : openDoc,
                          liveDoc.m_molarMass);
  }

  // A workbook carries the time it was made; everything else is compared whole.
  static void ExpectSameFile(const QString& written, const QString& expected) {
    auto sheet = ReadZipParts(FileBytes(written));
    if (!sheet) {
      EXPECT_EQ(FileBytes(written), FileBytes(expected));
      return;
    }
    auto again = ReadZipParts(FileBytes(expected));
    ASSERT_TRUE(again);
    sheet->remove(QStringLiteral("docProps/core.xml"));
    again->remove(QStringLiteral("docProps/core.xml"));
    EXPECT_EQ(*sheet, *again);
  }
};

TEST_F(SaveFormats, EachPageWritesEveryFormatItOffersWithThatFormatsWriter) {
  liveDoc.m_voltage = {200, -1, 7, 40};
  liveDoc.m_temperature = {25.0f, 30.0f, 25.25f, 26.0f};
  liveDoc.m_calX = {0.5f, 1.0f};
  liveDoc.m_calY = {1010.0f, 2030.0f};
  openDoc.m_voltage = {5, 6, 7};
  openDoc.m_temperature = {100.0f, 101.0f, 102.0f};
  openDoc.m_concentration = {0.5f, 0.25f};
  openDoc.m_concUnit = kUnitPercent;
  openDoc.m_concScale = 1.0f;
  compareDoc.AddCurve({1, 2, 3}, {20.0f, 21.0f, 22.0f});
  compareDoc.m_curveName.push_back(QStringLiteral("样品A"));
  compareDoc.m_curveColor.push_back(0x00FF0000);

  const QDir folder(dir.path());
  for (const ExportPlace place :
       {ExportPlace::LivePage, ExportPlace::OpenedPage, ExportPlace::ComparePage}) {
    const std::vector<const ExportFormat*> formats = ExportFormatsAt(place);
    ASSERT_FALSE(formats.empty());
    ShowPage(place);
    for (const ExportFormat* format : formats) {
      SCOPED_TRACE(format->name);
      const QString chosen =
          folder.filePath(QStringLiteral("saved-%1.%2")
                              .arg(QLatin1String(format->name), QLatin1String(format->extension)));
      Save(chosen);
      EXPECT_TRUE(prompts.shown.empty());
      const QString expected =
          folder.filePath(QStringLiteral("entry-%1.%2")
                              .arg(QLatin1String(format->name), QLatin1String(format->extension)));
      ASSERT_TRUE(format->write(InputsFor(place), expected));
      ExpectSameFile(chosen, expected);
    }
  }
}

// The opened page writes no calibration file, and says nothing of it.
TEST_F(SaveFormats, ANameThatSelectsNoFormatOfThePageWritesNothing) {
  ASSERT_EQ(WindowSaveFormat(ExportPlace::OpenedPage, FileKind::Calibration), nullptr);
  ShowPage(ExportPlace::OpenedPage);
  const QString chosen = QDir(dir.path()).filePath(QStringLiteral("line.rat"));
  Save(chosen);
  EXPECT_FALSE(QFile::exists(chosen));
  EXPECT_TRUE(prompts.shown.empty());
}

}  // namespace

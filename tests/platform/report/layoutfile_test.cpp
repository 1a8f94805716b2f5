/*
 * Tests loadLayout, which reads a JSON layout into a Report: report options, page settings, one
 * band per kind, and elements reachable by name through report.element<T>. The first test loads a
 * layout that touches every band kind and element kind used here and checks that each value lands
 * where it should. The second feeds inputs that cannot be built, plus a missing file, and expects
 * an Error for each.
 */
#include "platform/report/layoutfile.h"

#include <gtest/gtest.h>
#include <QStandardPaths>

#include "platform/core/error.h"
#include "platform/report/report.h"

namespace vrexa::report {
namespace {

// The file names use the ($MyDocuments) placeholder, and the page is landscape, so both the
// expansion and the orientation swap can be checked.
const char* kLayout = R"({
  "name": "ppRelatorio", "documentName": "Mapa", "showPrintDialog": false, "noData": "blankPage",
  "pipeline": "ppBDEPipeline1",
  "outputToFile": { "allowed": true, "fileName": "($MyDocuments)/Report.pdf" },
  "outputToArchive": { "allowed": true, "fileName": "/tmp/Mapa" },
  "previewAids": { "thumbnails": true },
  "page": { "paper": "A4", "width": 210, "height": 297, "orientation": "landscape",
            "margins": { "left": 5, "top": 6, "right": 7, "bottom": 8 } },
  "bands": [
    { "kind": "pageHeader", "name": "ppHeaderBand1", "height": 49.213, "dynamicHeight": true,
      "elements": [
        { "kind": "box", "name": "ppShape2", "left": 179.123, "top": 19.05, "width": 15.875,
          "height": 5.027, "fill": "#d7d7d7", "outline": false },
        { "kind": "label", "name": "ppLabel3", "text": "R211", "left": 183.353, "top": 19.58,
          "width": 7.673, "height": 3.44, "font": { "family": "Arial", "size": 9, "bold": true },
          "align": "right" },
        { "kind": "image", "name": "ppImage1", "left": 1.06, "top": 1.058, "width": 48.948,
          "height": 16.404, "tag": 0 } ] },
    { "kind": "detail", "name": "ppDetailBand1", "height": 3.969, "elements": [
        { "kind": "line", "name": "ppLn1", "left": 121.243, "top": 0, "width": 2.646,
          "height": 3.969, "edge": "left", "followsBand": true },
        { "kind": "fieldText", "name": "ppTxtTotal1", "field": "TOTAL1", "format": "#,0;-#,0",
          "left": 111.191, "top": 0.262, "width": 7.934, "height": 3.704, "visible": false } ] },
    { "kind": "summary", "name": "ppSummaryBand1", "height": 8.731, "elements": [
        { "kind": "fieldSum", "name": "ppSum2", "field": "TOTAL2", "blankWhenZero": true,
          "left": 121.508, "top": 1.055, "width": 8.465, "height": 3.969 } ] },
    { "kind": "pageFooter", "name": "ppFooterBand1", "height": 4.763, "elements": [
        { "kind": "systemValue", "name": "ppSystemVariable4", "value": "pageNumber",
          "left": 184.677, "top": 0.794, "width": 11.113, "height": 3.175 } ] } ]
})";

TEST(LayoutFile, BuildsPageBandsAndElements) {
  Report report;
  loadLayout(report, kLayout);
  EXPECT_EQ(report.objectName(), "ppRelatorio");
  EXPECT_EQ(report.documentName(), "Mapa");
  EXPECT_FALSE(report.showPrintDialog());
  EXPECT_EQ(report.pipeline().name, "ppBDEPipeline1");
  EXPECT_TRUE(report.outputToFile().allowed);
  // expandedFileName replaces ($MyDocuments) with the documents folder given by QStandardPaths.
  EXPECT_EQ(report.outputToFile().expandedFileName(),
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/Report.pdf");
  EXPECT_TRUE(report.outputToArchive().allowed);
  // A name with no placeholder comes back unchanged.
  EXPECT_EQ(report.outputToArchive().expandedFileName(), "/tmp/Mapa");
  EXPECT_TRUE(report.showThumbnails());
  EXPECT_TRUE(report.page().landscape);
  // Landscape swaps the paper: the width is 297 - (5 + 7) = 285 and the height is 210 - (6 + 8) =
  // 196, starting at the left and top margins (5, 6).
  EXPECT_EQ(report.page().printableMm(), QRectF(5, 6, 297 - 12, 210 - 14));

  const Band& header = report.band(BandKind::PageHeader);
  EXPECT_EQ(header.name, "ppHeaderBand1");
  EXPECT_DOUBLE_EQ(header.heightMm, 49.213);
  EXPECT_TRUE(header.dynamicHeight);
  ASSERT_EQ(header.elements().size(), 3u);
  // Elements keep their file order (box, label, image), so index 1 is the label.
  EXPECT_EQ(header.elements()[1]->name(), "ppLabel3") << "drawing order kept";

  const auto& box = report.element<Box>("ppShape2");
  // The hex fill "#d7d7d7" is 215 for each channel.
  EXPECT_EQ(box.fill, QColor(215, 215, 215));
  EXPECT_FALSE(box.outline);
  const auto& label = report.element<Label>("ppLabel3");
  EXPECT_EQ(label.caption, "R211");
  EXPECT_EQ(label.font, (FontStyle{"Arial", 9, true}));
  EXPECT_EQ(label.alignment, Qt::AlignRight);
  // rectMm is built straight from left, top, width and height.
  EXPECT_EQ(label.rectMm(), QRectF(183.353, 19.58, 7.673, 3.44));
  EXPECT_EQ(report.element("ppImage1").kind(), ElementKind::Image);

  const auto& line = report.element<Line>("ppLn1");
  EXPECT_EQ(line.edge, Line::Edge::Left);
  EXPECT_TRUE(line.followsBand);
  // The JSON gives no weight, so 0.75 points is what the loader uses by default.
  EXPECT_DOUBLE_EQ(line.weightPoints, 0.75);
  const auto& cell = report.element<FieldText>("ppTxtTotal1");
  EXPECT_EQ(cell.displayFormat, "#,0;-#,0");
  EXPECT_FALSE(cell.visible);
  EXPECT_TRUE(report.element<FieldSum>("ppSum2").blankWhenZero);
  // The value "pageNumber" maps to PageNumberWithCaption.
  EXPECT_EQ(report.element<SystemValue>("ppSystemVariable4").value,
            SystemValue::Value::PageNumberWithCaption);
}

TEST(LayoutFile, RejectsWhatItCannotBuild) {
  // One input each: text that is not JSON, an unknown band kind, an unknown element kind "memo", a
  // box with no name or position, and a label aligned "justify".
  for (
      const char* bad :
      {"not json", R"({"bands":[{"kind":"middle"}]})",
       R"({"bands":[{"kind":"detail","elements":[{"kind":"memo","name":"x"}]}]})",
       R"({"bands":[{"kind":"detail","elements":[{"kind":"box"}]}]})",
       R"({"bands":[{"kind":"detail","elements":[{"kind":"label","name":"x","align":"justify"}]}]})"}) {
    Report report;
    EXPECT_THROW(loadLayout(report, bad), Error) << bad;
  }
  Report report;
  // A file that cannot be read also throws Error rather than leaving an empty report.
  EXPECT_THROW(loadLayoutFile(report, "/nonexistent/layout.json"), Error);
}

}  // namespace
}  // namespace vrexa::report

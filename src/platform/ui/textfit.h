#pragma once

class QWidget;

namespace vrexa::ui {

// Makes every label, button and fixed combo item of a form whole at the fonts it is shown
// with. Forms are drawn at fixed positions for one font; where another font does not fit, the
// control grows: a right-aligned label to the left (its right edge stays where the control it
// names begins), anything else to the right, and a panel grows with what it holds. Controls
// placed by a layout are left to it. Meant for a form's first showing, once it is polished.
void growToFitTexts(QWidget* form);

}  // namespace vrexa::ui

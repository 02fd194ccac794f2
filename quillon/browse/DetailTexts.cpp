#include "quillon/browse/DetailTexts.h"

namespace browse {

DetailTexts waveformDetailTexts() { return {}; }
DetailTexts barDetailTexts() { return {}; }
DetailTexts detailTextsForEvent() { return {}; }
CalculatorAnswer calculatorAnswer(const QString&) { return {}; }

} // namespace browse

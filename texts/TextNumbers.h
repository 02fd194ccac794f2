#pragma once
// The numbers of the texts the programs look up in the text tables
// (texts/Texts.h) by name, each named once. The comments give
// the English table's text.

namespace texts {

inline constexpr int TextWaveformAnalysis = 1019;       // "Waveform Analysis"
inline constexpr int TextFrequencyPlot = 1020;          // "Frequency Plot"
inline constexpr int TextEventNumber = 1042;            // "Event #"
inline constexpr int TextEndTime = 1046;                // "End Time"
inline constexpr int TextSampleRate = 1050;             // "Sample Rate"
inline constexpr int TextSeismicTrigger = 1051;         // "Seismic Trigger"
inline constexpr int TextAirTrigger = 1052;             // "Air Trigger"
inline constexpr int TextLastCalibration = 1053;        // "Last Calibration"
inline constexpr int TextRecordDuration = 1059;         // "Record Duration"
inline constexpr int TextVectorSum = 1061;              // "Vector Sum"
inline constexpr int TextGraph = 1070;                  // "Graph"
inline constexpr int TextPrinting = 1074;               // "Printing"
inline constexpr int TextBarGraph = 1084;               // "BarGraph"
inline constexpr int TextSeismic = 1085;                // "Seismic"
inline constexpr int TextAir = 1086;                    // "Air"
inline constexpr int TextCompany = 1090;                // "Company"
inline constexpr int TextTelephone = 1091;              // "Telephone"
inline constexpr int TextCharge = 1129;                 // "Wgt. Per Delay"
inline constexpr int TextLocation = 1137;               // "Location"
inline constexpr int TextOperator = 1138;               // "Operator"
inline constexpr int TextNotes = 1139;                  // "Notes"
inline constexpr int TextReport = 1187;                 // "Report"
inline constexpr int TextDistance = 1188;               // "Distance"
inline constexpr int TextScaledDistance = 1189;         // "Scaled Distance"
inline constexpr int TextAmplitudes = 1190;             // "Amplitudes / Frequencies"
inline constexpr int TextTriggerToPeak = 1191;          // "Trigger >>> Peak"
inline constexpr int TextRadial = 1192;                 // "Radial"
inline constexpr int TextTransverse = 1193;             // "Transverse"
inline constexpr int TextVertical = 1194;               // "Vertical"
inline constexpr int TextScalesTriggers = 1195;         // "Scales / Triggers"
inline constexpr int TextChargeDistance = 1196;         // "Charge / Distance"
inline constexpr int TextCalibration = 1197;            // "Calibration"
inline constexpr int TextFrequencyAmplitudePlot = 1198; // "Frequency vs. Amplitude Plot"
// The peak tables' heading "Frequency" (French "Pseudo-Fréquence"), not TextFrequencyWord.
inline constexpr int TextFrequency = 1199;
inline constexpr int TextChannel = 1200;                   // "Channel"
inline constexpr int TextMeasurement = 1201;               // "Measurement"
inline constexpr int TextValue = 1202;                     // "Value"
inline constexpr int TextVelocity = 1203;                  // "Velocity"
inline constexpr int TextUnitNumber = 1204;                // "Unit #"
inline constexpr int TextFourierAnalysis = 1215;           // "Fourier Analysis"
inline constexpr int TextAt = 1216;                        // " at "
inline constexpr int TextFrequencyWord = 1217;             // "Frequency": the charts' axis caption
inline constexpr int TextSeismicScale = 1218;              // "Seismic Scale"
inline constexpr int TextAirScale = 1219;                  // "Air Scale"
inline constexpr int TextTrigger = 1220;                   // "Trigger"
inline constexpr int TextDivision = 1225;                  // "div."
inline constexpr int TextGain = 1310;                      // "Gain"
inline constexpr int TextPreparingLandscapePreview = 1364; // "Preparing landscape preview"
inline constexpr int TextPreparingPortraitPreview = 1365;  // "Preparing portrait preview"
inline constexpr int TextCustomer = 1366;                  // "Customer"
inline constexpr int TextDisplacement = 1459;              // "Displacement"
inline constexpr int TextLongitudinal = 1465;              // "Longitudinal"
inline constexpr int TextFilteredAmplitudes = 1466;        // "Filtered Amp. / Freq."
inline constexpr int TextFiltered = 1467;                  // "Filtered"
inline constexpr int TextAcceleration = 1481;              // "Acceleration"
inline constexpr int TextStandardNotFound = 1581;          // "Standard not found"
// The background service's failures to read the main program's settings:
// the file missing, no table, no row, a field missing.
inline constexpr int TextNoConfigFile = 1582;
inline constexpr int TextNoConfigTable = 1583;
inline constexpr int TextNoConfigRow = 1584;
inline constexpr int TextNoConfigField = 1585;
// The background service's missing call database and standards database.
inline constexpr int TextStandardFault =
    1327; // "There is something wrong in the data for this standard!"
inline constexpr int TextUnreadable = 1501; // "%1 event(s) could not be read ..."
inline constexpr int TextNothingPrinted = 1502;
inline constexpr int TextPrinterFailed = 1504; // "... printer did not take the report: %1"
inline constexpr int TextPdfFailed = 1572;     // "The PDF file %1 could not be written: %2"
inline constexpr int TextFileUnreadable = 1586;
inline constexpr int TextNotWritten = 1587; // "The summary file %1 could not be written: %2"
inline constexpr int TextTooFewSamples = 1591;
inline constexpr int TextReplaceSpectrumCsv = 1592;
inline constexpr int TextSpectrumCsvFailed = 1593;
inline constexpr int TextNoCallDatabase = 1594;
inline constexpr int TextNoStandardsDatabase = 1595;
inline constexpr int TextAlarmsWaiting = 1535;    // "Alarms waiting for the mail server: %1. ..."
inline constexpr int TextPreviewingEvents = 1621; // "Previewing Event(s)"
inline constexpr int TextNoPointInChart = 1541;   // "No point inside the chart"

} // namespace texts

#pragma once
// KRPFilter: the choice of filter or weighting for the waveforms of the event
// in memory, applied in the analysis window of the configured model. Its
// choices live in the settings store; Submit fills Filter_Settings. It closes
// on Cancel, on Submit and when it loses activation.

#include "platform/ui/Form.h"

#include <QPointer>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class KRPFilter : public ui::Form {
    Q_OBJECT
public:
    KRPFilter() : Form(QStringLiteral("KRPFilter")) {}

    QPointer<QGroupBox> Frame1, KRPValues;
    std::array<QPointer<QRadioButton>, 5> Option1;
    QPointer<QLabel> Label6, Label8, Label1, Label9, Label2, Label3;
    QPointer<QLineEdit> Text3, Text1, Text2, Text4;
    QPointer<QCheckBox> Check1, Check2; // "Advanced", "AIR ONLY"
    QPointer<QComboBox> Combo1;         // order
    QPointer<QLineEdit> FilterA, FilterO;
    QPointer<QPushButton> KRPCancel, KRPSubmit;

    void Option1_Click(int index);
    void Check1_Click();
    void Check2_Click();
    void Combo1_Change();
    void Text1_LostFocus();
    void Text3_LostFocus();
    void KRPCancel_Click();
    void KRPSubmit_Click();

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Deactivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Set_Filter_Captions();
    void Arrange_Filter_Fields(int index);
    int selectedType() const;
    bool closing_ = false;
    const QObject *text1Box_ = nullptr; // the boxes the filter watches
    const QObject *text3Box_ = nullptr;
};

namespace Forms {
inline KRPFilter &KRPFilter()
{
    return ui::form<::KRPFilter>();
}
} // namespace Forms

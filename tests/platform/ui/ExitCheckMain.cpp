// A program that ends without unloading its windows: it must end cleanly.

#include <QApplication>
#include <QLineEdit>

#include "platform/ui/Form.h"

namespace {

class KRPLeftOpen : public ui::Form {
public:
    KRPLeftOpen() : Form("KRPLeftOpen") {}
    QPointer<QLineEdit> Text1;

protected:
    void buildControls() override { Text1 = ui::makeControl<QLineEdit>(this, "Text1"); }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ui::form<KRPLeftOpen>().Show();
    ui::form<KRPLeftOpen>().Text1->setText("still here");
    vb::DoEvents();
    return 0;
}

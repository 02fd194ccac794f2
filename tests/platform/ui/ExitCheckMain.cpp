// A program that ends without unloading its windows: it must end cleanly.
// With the argument "end-program" it ends from its event loop through
// Forms::endProgram instead: the loop quits and no window's closing steps run,
// neither when the loop closes the windows nor when destroyAll deletes them
// (the unload hook would print a line).

#include <QApplication>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>

#include "platform/app/NumericLocale.h"
#include "platform/ui/Form.h"

namespace {

class KRPLeftOpen : public ui::Form {
public:
    KRPLeftOpen() : Form("KRPLeftOpen") {}
    QPointer<QLineEdit> Text1;

protected:
    void buildControls() override { Text1 = ui::makeControl<QLineEdit>(this, "Text1"); }
    void Form_Unload(int &) override { std::puts("unload hook ran"); }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::app::keepCNumericLocale();
    ui::form<KRPLeftOpen>().Show();
    ui::form<KRPLeftOpen>().Text1->setText("still here");
    if (app.arguments().value(1) == QLatin1String("end-program")) {
        QTimer::singleShot(0, [] { ui::Forms::endProgram(); });
        const int rc = app.exec();
        ui::Forms::destroyAll();
        return rc;
    }
    ui::DoEvents();
    return 0;
}

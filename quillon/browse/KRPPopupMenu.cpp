#include "quillon/browse/KRPPopupMenu.h"

#include "quillon/link/KRPAddressBook.h"

namespace {

QMenu* addMenu(QWidget* owner, QMenu* parent, const char* name, const char* caption)
{
    auto* menu = new QMenu(QString::fromUtf8(caption), owner);
    menu->setObjectName(QString::fromLatin1(name));
    if (parent)
        parent->addMenu(menu);
    return menu;
}

QAction* addItem(QMenu* menu, const char* name, const char* caption)
{
    QAction* item = menu->addAction(QString::fromUtf8(caption));
    item->setObjectName(QString::fromLatin1(name));
    return item;
}

}  // namespace

void KRPPopupMenu::buildControls()
{
    addbkpop = ui::makeControl<QMenu>(this, QStringLiteral("addbkpop"));
    editnet = addItem(addbkpop, "editnet", "Add/Edit network at this remote modem");
    buildEventMenu();
    connectHandlers();
}

// The built-in captions; Form_Load puts the language texts on most of them.
void KRPPopupMenu::buildEventMenu()
{
    popmnu = ui::makeControl<QMenu>(this, QStringLiteral("popmnu"));
    popAnal = addItem(popmnu, "popAnal", "Analyze this Waveform");
    popmnu->addSeparator();
    mnuSelect = addItem(popmnu, "mnuSelect", "Select all Files");
    mnudesel = addItem(popmnu, "mnudesel", "Deselect all Files");
    popmnu->addSeparator();
    popAMP = addItem(popmnu, "popAMP", "Sensitivity");
    POPScribe = addItem(popmnu, "POPScribe", "Transcribe");
    popmnu->addSeparator();
    POPP = addMenu(this, popmnu, "POPP", "Printing");
    POPrint = addMenu(this, POPP, "POPrint", "Print");
    popPSE = addItem(POPrint, "popPSE", "This Event / Selected Events");
    poPPAE = addItem(POPrint, "poPPAE", "All Events");
    POPreview = addMenu(this, POPP, "POPreview", "Print Preview");
    POPRTSE = addItem(POPreview, "POPRTSE", "This Event / Selected Events");
    POPRAll = addItem(POPreview, "POPRAll", "All Events");
    POPP->addSeparator();
    popSP = addItem(POPP, "popSP", "Setup Printer");
    popmnu->addSeparator();
    popCEF = addMenu(this, popmnu, "popCEF", "Change Event File");
    popMED = addItem(popCEF, "popMED", "Modify this Event's Details");
    popDEF = addItem(popCEF, "popDEF", "Delete this Event file");
    mnurename = addItem(popCEF, "mnurename", "Rename");
    mnumove = addItem(popCEF, "mnumove", "Copy / Move");
}

void KRPPopupMenu::connectHandlers()
{
    const std::pair<QAction*, void (KRPPopupMenu::*)()> items[] = {
        {editnet, &KRPPopupMenu::editnet_Click},     {popAnal, &KRPPopupMenu::popAnal_Click},
        {mnuSelect, &KRPPopupMenu::mnuSelect_Click}, {mnudesel, &KRPPopupMenu::mnudesel_Click},
        {popAMP, &KRPPopupMenu::popAMP_Click},       {POPScribe, &KRPPopupMenu::POPScribe_Click},
        {popPSE, &KRPPopupMenu::popPSE_Click},       {poPPAE, &KRPPopupMenu::poPPAE_Click},
        {POPRTSE, &KRPPopupMenu::POPRTSE_Click},     {POPRAll, &KRPPopupMenu::POPRAll_Click},
        {popSP, &KRPPopupMenu::popSP_Click},         {popMED, &KRPPopupMenu::popMED_Click},
        {popDEF, &KRPPopupMenu::popDEF_Click},       {mnurename, &KRPPopupMenu::mnurename_Click},
        {mnumove, &KRPPopupMenu::mnumove_Click},
    };
    for (const auto& [item, handler] : items)
        connect(item, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    // The selection mode is chosen as the submenu opens.
    connect(popCEF, &QMenu::aboutToShow, this, [this] { popCEF_Click(); });
}

void KRPPopupMenu::Form_Load() {}

void KRPPopupMenu::popAnal_Click() {}
void KRPPopupMenu::mnuSelect_Click() {}
void KRPPopupMenu::mnudesel_Click() {}
void KRPPopupMenu::popAMP_Click() {}
void KRPPopupMenu::POPScribe_Click() {}
void KRPPopupMenu::popPSE_Click() {}
void KRPPopupMenu::poPPAE_Click() {}
void KRPPopupMenu::POPRTSE_Click() {}
void KRPPopupMenu::POPRAll_Click() {}
void KRPPopupMenu::popSP_Click() {}

void KRPPopupMenu::editnet_Click() { Forms::KRPAddressBook().Pop_EditNet(); }

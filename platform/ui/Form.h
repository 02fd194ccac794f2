#pragma once
// Form: the base class of every window of the programs.
//
// A window object lives from its first touch until the program ends. Loading
// builds its controls (buildControls(), then Form_Load()); unloading destroys
// the controls but keeps the object and its own member variables, so the next
// load builds the controls anew in their design-time state.
//
// How a window class is written:
//
//   // KRPSplash.h
//   class KRPSplash : public ui::Form {
//       Q_OBJECT
//   public:
//       KRPSplash() : Form("KRPSplash") {}
//       QPointer<QPushButton> DLAll;        // controls: named as the window names them
//       QPointer<QLineEdit> text5;
//       QPointer<ui::VbTimer> Timer1;
//       int Download_Count = 0;             // window-level variables survive Unload
//   protected:
//       void buildControls() override {     // design-time state of every control
//           setCaption("Quillon");
//           DLAll = ui::makeControl<QPushButton>(this, "DLAll");
//           DLAll->setText("Download All");
//           connect(DLAll, &QPushButton::clicked, this, [this] { DLAll_Click(); });
//           text5 = ui::makeControl<QLineEdit>(this, "text5");
//           Timer1 = new ui::VbTimer(this, "Timer1");
//           Timer1->Timer = [this] { Timer1_Timer(); };
//       }
//       void Form_Load() override { ... }
//   public:
//       void DLAll_Click();                 // handlers: control_event
//       void Timer1_Timer();
//   };
//   // The program-wide accessor, declared in the same header:
//   namespace Forms { inline KRPSplash& KRPSplash() { return ui::form<::KRPSplash>(); } }
//
// Touching a control of an unloaded window loads it: code reaches another
// window only through its accessor (ui::form<W>() or the Forms::Name()
// wrapper), and the accessor loads the window before returning it. Controls
// are held in QPointer members, so a control pointer of an unloaded window is
// null rather than dangling. ui::formIfLoaded<W>() looks without loading, and
// ui::unload<W>() unloads only a loaded window (as unloading an unloaded
// window does nothing).

#include <QMargins>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

class QEventLoop;

namespace ui {

// Show styles.
inline constexpr int vbModeless = 0;
inline constexpr int vbModal = 1;

// Window states.
inline constexpr int vbNormal = 0;
inline constexpr int vbMinimized = 1;
inline constexpr int vbMaximized = 2;

// Unload modes given to Form_QueryUnload.
inline constexpr int vbFormControlMenu = 0; // the user closes the window
inline constexpr int vbFormCode = 1;        // Unload from code
inline constexpr int vbAppWindows = 2;      // the desktop session ends
inline constexpr int vbAppTaskManager = 3;  // the program is ended from outside
inline constexpr int vbFormProgramEnd = 4;  // the program ends (Forms::unloadAll)

class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(const QString &name); // name = objectName and the default caption
    ~Form() override;

    // Lifecycle ---------------------------------------------------------
    bool isLoaded() const { return loaded_; } // controls exist
    void Load();                              // builds the controls once; no-op when loaded
    void Show(int style = vbModeless);        // loads, shows; vbModal waits until hidden/unloaded
    void Hide();                              // hides; ends a modal Show
    bool Unload(); // query-unload, unload hooks, destroy controls; false = cancelled
    bool isModalShowing() const { return modalLoop_ != nullptr; } // a modal Show is waiting
    // A second instance of a window, made with new outside its accessor: it
    // loads on Show as any window, is unloaded with the program's windows,
    // and deletes itself once it has unloaded. Call before showing it.
    void deleteAtUnload();
    // Unloads once the running handler has returned, unless the window has
    // become the active one again by then (dialog-like windows close when
    // they lose activation, but a button must not be deleted in its own click).
    void UnloadWhenInactive();

    // A handler that keeps the windows alive while it works (an instrument
    // dialogue, a download, printing) marks its window busy for its length.
    // Unloading the window meanwhile runs query-unload and unload at once,
    // hides the window and calls the scope's cancel action, which tells the
    // job to stop; the controls are destroyed only once the outermost busy
    // handler has returned, so the handler never touches a deleted control.
    class BusyScope {
    public:
        BusyScope(Form &form, std::function<void()> cancel);
        ~BusyScope();
        BusyScope(const BusyScope &) = delete;
        BusyScope &operator=(const BusyScope &) = delete;

    private:
        QPointer<Form> form_;
    };
    bool isBusy() const { return !cancels_.empty(); }
    // Unloaded while busy: the controls go when the busy handler returns.
    bool isUnloadPending() const { return unloadPending_; }
    void bringToFront(); // shows, raises and activates the window

    // Properties (geometry in twips) -----------------------------------
    QString Caption() const;
    void setCaption(const QString &text);
    bool Visible() const { return isVisible(); }
    void setVisible(bool visible) override; // true loads first, false ends a modal Show
    int Left() const;                       // frame position and size, twips
    int Top() const;
    int Width() const;
    int Height() const;
    void setLeft(int twips);
    void setTop(int twips);
    void setWidth(int twips);
    void setHeight(int twips);
    // Twips; -1 keeps. The position is the frame's: a window the window system
    // frames only later gets its frame put there once the frame is known.
    void Move(int left, int top, int width = -1, int height = -1);
    // The frame centred on the screen, centred again once the window system
    // has framed the window (until the window is placed otherwise).
    void centreOnScreen();
    int ScaleWidth() const; // inner (client) size, twips
    int ScaleHeight() const;
    // The frame the window system draws around the inner area, pixels; none
    // until the window system has framed the window. A size asked for before
    // then is kept: once the frame is known the inner area shrinks by it, so
    // the outer size is the one asked for.
    QMargins frameMargins() const;
    // The frame on the screen, pixels: the inner area grown by frameMargins().
    QRect frameRect() const;
    // The frame this window will have: its own once known, until then the one
    // the window system drew around another shown window of the program (every
    // window gets the same decoration), else none. For layouts made before the
    // window is first shown.
    QMargins expectedFrameMargins() const;
    // Every framed top-level window reports this frame from now on (nullopt =
    // the window system's own again); windows shown get it announced by a
    // move, as a window manager framing them does.
    static void setFrameMarginsForTests(std::optional<QMargins> margins);
    // A window whose frame is larger than its screen's free area shrinks to
    // fit it, from now on, wherever it is placed or framed (for a window that
    // scrolls what it cannot show); others only move.
    void setShrinksToFreeArea(bool shrinks) { shrinksToFreeArea_ = shrinks; }
    int WindowState() const; // vbNormal / vbMinimized / vbMaximized
    // Maximised by the program, the window keeps the size it had: restored, it
    // takes that size back at once (see sizeBeforeMaximising_).
    void setVbWindowState(int state);

    // Event hooks, called by the lifecycle and callable from code --------
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_QueryUnload(int &cancel, int unloadMode)
    {
        (void)cancel;
        (void)unloadMode;
    }
    virtual void Form_Unload(int &cancel) { (void)cancel; }
    virtual void Form_Resize() {}

    // Unload with a given mode (as closing by the user or program end); false = cancelled.
    bool unloadWithMode(int unloadMode, bool honourCancel = true);

protected:
    virtual void buildControls() = 0; // creates every control in its design-time state

    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void destroyControls();
    void finishUnload();
    void followFrame(); // a frame that changed since the last sizing sizes again
    // A normal window that would not lie wholly inside its screen's available
    // area moves just enough to fit (placed by code, shown, or framed),
    // shrunk first to the area when it shrinks to fit.
    void keepOnScreen();

    void placeFrame(QPoint topLeft);  // the frame's top left, pixels, and kept on the screen
    void moveFrameTo(QPoint topLeft); // the frame's top left, pixels
    void watchForFrame();             // looks for the frame a little after the window shows

    std::optional<QSize> askedFrameSize_; // outer size asked for, pixels
    std::optional<QPoint>
        askedFramePos_;    // frame position asked for before the frame was known, pixels
    bool centred_ = false; // centred by centreOnScreen and not placed since
    bool shrinksToFreeArea_ = false;
    QMargins sizedWithFrame_; // the frame known when it was applied
    // The size before the program maximised the window, until it is restored.
    // Until the window system's geometry for the restore arrives, the toolkit
    // still holds the maximised size, and a move in that moment (keepOnScreen,
    // on an event or the frame's watch) would carry it, which the window
    // manager then grants as the normal size.
    std::optional<QSize> sizeBeforeMaximising_;

    bool loaded_ = false;
    bool deleteAtUnload_ = false;
    bool unloadPending_ = false;
    std::vector<std::function<void()>> cancels_; // one per running busy scope
    bool loading_ = false;
    bool unloading_ = false;
    QEventLoop *modalLoop_ = nullptr;
    std::vector<QObject *> permanentChildren_; // Qt's own children present before any load
};

// Creates a control with its objectName set, as a child of parent.
template <class T> T *makeControl(QWidget *parent, const QString &name)
{
    auto *w = new T(parent);
    w->setObjectName(name);
    return w;
}

// Creates a control with its objectName set and `caption` as its text.
template <class T> T *makeCaptioned(QWidget *parent, const char *name, const QString &caption)
{
    T *w = makeControl<T>(parent, QString::fromLatin1(name));
    w->setText(caption);
    return w;
}

// The program-wide register of window objects.
class Forms {
public:
    static std::vector<Form *> loaded(); // loaded windows, in order of first creation
    static std::vector<Form *> all();    // every window object created
    static void unloadAll();             // unloads every window (program end, no cancel)
    static void destroyAll();            // deletes every window object (tests, exit)
    // Ends the program without the windows' closing steps: from now on no
    // query-unload or unload hook runs and no window shows; every window
    // hides and the event loop is asked to quit. The window objects are
    // deleted (what they own, a port say, closes in its destructor) once no
    // busy handler runs any more: at the next return to the event loop, or
    // by destroyAll at the latest.
    static void endProgram();
    static bool programEnding();
    static Form *ActiveForm();       // the active window of the program, or null
    static Form *busyForm();         // the window whose busy handler began last, or null
    static void activate(Form *f);   // makes f active: Form_Deactivate old, Form_Activate new
    static void noteHidden(Form *f); // f hid or unloaded: it is no longer active
    // f unloaded: when it was the active window (or the last one, no window
    // being active since), the window active before it that is still shown
    // becomes active (its Form_Activate runs), as the window system passes
    // the activation on, whatever window manager runs.
    static void noteUnloaded(Form *f);
    static bool activeOrLastActive(Form *f);
    static void activatePrevious();
    // A hidden window took or kept the window system's activation: the last
    // active window still shown takes it, also in the window system.
    static void handSystemActivationBack();
    // Whether activation by the window system moves ActiveForm (true by default;
    // the test main turns it off, so only Show and Screen::setActiveForm do).
    static void setFollowSystemActivation(bool on);
    static bool followSystemActivation();

    static Form *find(std::type_index type);
    static Form *adopt(std::type_index type, std::unique_ptr<Form> f);
};

// Accessor: the single instance of W, created on first touch and loaded.
template <class W> W &form()
{
    static_assert(std::is_base_of_v<Form, W>, "windows derive from ui::Form");
    Form *f = Forms::find(typeid(W));
    if (!f)
        f = Forms::adopt(typeid(W), std::make_unique<W>());
    f->Load();
    return static_cast<W &>(*f);
}

// The instance of W if it exists and is loaded, else null; never loads.
template <class W> W *formIfLoaded()
{
    Form *f = Forms::find(typeid(W));
    return (f && f->isLoaded()) ? static_cast<W *>(f) : nullptr;
}

// Unloads W when it is loaded; false only when a loaded W cancelled.
template <class W> bool unload()
{
    W *f = formIfLoaded<W>();
    return f ? f->Unload() : true;
}

} // namespace ui

namespace ui {
void DoEvents(); // lets the program handle waiting window events, timers and input
}

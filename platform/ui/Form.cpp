#include "platform/ui/Form.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMoveEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>

#include "platform/ui/Screen.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbTimer.h"

namespace ui {

namespace {

struct Registry {
    std::vector<std::pair<std::type_index, std::unique_ptr<Form>>> forms; // creation order
    QPointer<Form> active;
    std::vector<QPointer<Form>> activeBefore; // windows active before, most recent last
    std::vector<QPointer<Form>> busy;         // windows of the running busy scopes, innermost last
    bool followSystem = true;
    bool ending = false;       // endProgram() was called; the windows are not deleted yet
    bool unloadingAll = false; // unloadAll() runs: no window takes the activation over
    std::vector<QPointer<Form>> freeStanding; // second instances, deleted at their unload
};

Registry &registry()
{
    static Registry r;
    return r;
}

} // namespace

Form::Form(const QString &name)
{
    setObjectName(name);
    setWindowTitle(name);
    setAttribute(Qt::WA_DeleteOnClose, false);
    for (QObject *c : children())
        permanentChildren_.push_back(c);
}

Form::~Form()
{
    if (modalLoop_)
        modalLoop_->quit();
    Forms::noteHidden(this);
}

void Form::deleteAtUnload()
{
    if (deleteAtUnload_)
        return;
    deleteAtUnload_ = true;
    registry().freeStanding.emplace_back(this);
}

void Form::Load()
{
    if (loaded_ || loading_)
        return;
    // Marked loaded before the hooks run, so a hook that touches the window
    // through its accessor gets this half-built window and no second load.
    loading_ = true;
    loaded_ = true;
    permanentChildren_.clear();
    for (QObject *c : children())
        permanentChildren_.push_back(c);
    buildControls();
    Form_Load();
    loading_ = false;
}

void Form::Show(int style)
{
    if (unloadPending_ || Forms::programEnding())
        return; // closed while busy: it only waits for its handler to return
    Load();
    if (!loaded_)
        return; // Form_Load unloaded the window again
    keepOnScreen();
    QWidget::setVisible(true);
    followFrame(); // a place asked for while hidden
    raise();
    activateWindow();
    Forms::activate(this);
    if (style != vbModal || modalLoop_)
        return;
    const Qt::WindowModality old = windowModality();
    if (old != Qt::ApplicationModal) {
        // Modality only takes effect on a hidden window.
        QWidget::setVisible(false);
        setWindowModality(Qt::ApplicationModal);
        QWidget::setVisible(true);
    }
    QEventLoop loop;
    modalLoop_ = &loop;
    QPointer<Form> self(this);
    loop.exec(QEventLoop::DialogExec);
    if (!self)
        return;
    modalLoop_ = nullptr;
    if (old != Qt::ApplicationModal) {
        const bool wasVisible = isVisible();
        if (wasVisible)
            QWidget::setVisible(false);
        setWindowModality(old);
        if (wasVisible)
            QWidget::setVisible(true);
    }
}

void Form::Hide()
{
    Load();
    setVisible(false);
}

void Form::setVisible(bool visible)
{
    if (visible) {
        if (unloadPending_ || Forms::programEnding())
            return;
        Load();
        if (!loaded_)
            return;
        const bool wasHidden = !isVisible();
        if (wasHidden)
            keepOnScreen();
        QWidget::setVisible(true);
        if (wasHidden) {
            followFrame(); // a place asked for while hidden
            Forms::activate(this);
        }
        return;
    }
    const bool wasActive = Forms::ActiveForm() == this;
    QWidget::setVisible(false);
    if (modalLoop_)
        modalLoop_->quit();
    Forms::noteHidden(this);
    if (wasActive && registry().followSystem)
        Forms::handSystemActivationBack();
}

bool Form::Unload()
{
    return unloadWithMode(vbFormCode);
}

void Form::UnloadWhenInactive()
{
    QTimer::singleShot(0, this, [this] {
        if (isLoaded() && Forms::ActiveForm() != this)
            Unload();
    });
}

Form::BusyScope::BusyScope(Form &form, std::function<void()> cancel) : form_(&form)
{
    form.cancels_.push_back(std::move(cancel));
    registry().busy.push_back(form_);
}

Form::BusyScope::~BusyScope()
{
    auto &busy = registry().busy;
    const auto mine = std::find_if(busy.rbegin(), busy.rend(), [this](const QPointer<Form> &f) {
        return f.data() == form_.data();
    });
    if (mine != busy.rend())
        busy.erase(std::next(mine).base());
    busy.erase(std::remove_if(busy.begin(), busy.end(),
                              [](const QPointer<Form> &f) { return f.isNull(); }),
               busy.end());
    if (!form_)
        return;
    form_->cancels_.pop_back();
    if (form_->cancels_.empty() && form_->unloadPending_)
        form_->finishUnload();
}

void Form::bringToFront()
{
    if (!loaded_ || unloadPending_)
        return;
    QWidget::setVisible(true);
    raise();
    activateWindow();
    Forms::activate(this);
}

bool Form::unloadWithMode(int unloadMode, bool honourCancel)
{
    if (!loaded_ || unloading_ || unloadPending_ || Forms::programEnding())
        return true;
    int cancel = 0;
    Form_QueryUnload(cancel, unloadMode);
    if (cancel && honourCancel)
        return false;
    cancel = 0;
    Form_Unload(cancel);
    if (cancel && honourCancel)
        return false;
    if (isBusy()) {
        unloadPending_ = true;
        QWidget::setVisible(false);
        if (modalLoop_)
            modalLoop_->quit();
        Forms::noteUnloaded(this);
        const auto cancels = cancels_; // a cancel action may end a scope
        for (const auto &c : cancels)
            if (c)
                c();
        return true;
    }
    finishUnload();
    return true;
}

void Form::finishUnload()
{
    unloading_ = true;
    QWidget::setVisible(false);
    if (modalLoop_)
        modalLoop_->quit();
    const bool passOn = Forms::activeOrLastActive(this);
    Forms::noteHidden(this);
    destroyControls();
    loaded_ = false;
    unloading_ = false;
    unloadPending_ = false;
    if (passOn)
        Forms::activatePrevious();
    if (deleteAtUnload_)
        deleteLater();
}

void Form::destroyControls()
{
    std::vector<QObject *> doomed;
    for (QObject *c : children())
        if (std::find(permanentChildren_.begin(), permanentChildren_.end(), c) ==
            permanentChildren_.end())
            doomed.push_back(c);
    if (QLayout *l = layout(); l && std::find(doomed.begin(), doomed.end(), l) == doomed.end())
        doomed.push_back(l);
    for (QObject *c : doomed) {
        QPointer<QObject> p(c);
        if (p)
            delete c; // deleting one control may already have deleted another
    }
    setWindowTitle(objectName());
    setWindowModality(Qt::NonModal);
}

QString Form::Caption() const
{
    return windowTitle();
}

void Form::setCaption(const QString &text)
{
    setWindowTitle(text);
}

namespace {

std::optional<QMargins> &frameForTests()
{
    static std::optional<QMargins> margins;
    return margins;
}

bool onScreen(const QWidget &w)
{
    const QWindow *handle = w.windowHandle();
    return handle && handle->isVisible();
}

bool drawsFrame(const QWidget &w)
{
    const Qt::WindowType type = w.windowType();
    return w.isWindow() && !(w.windowFlags() & Qt::FramelessWindowHint) &&
           type != Qt::SplashScreen && type != Qt::Popup && type != Qt::ToolTip;
}

} // namespace

QMargins Form::frameMargins() const
{
    if (frameForTests() && drawsFrame(*this))
        return *frameForTests();
    return systemFrameMargins(*this);
}

QRect Form::frameRect() const
{
    // Until the window system shows the window, the toolkit's position is the
    // frame's (as placed); then the inner area is where the window system put
    // it, and the frame lies around it.
    const QMargins m = frameMargins();
    if (!onScreen(*this))
        return QRect(pos(), size().grownBy(m));
    return geometry().marginsAdded(m);
}

QMargins Form::expectedFrameMargins() const
{
    const QMargins own = frameMargins();
    if (!own.isNull() || !drawsFrame(*this))
        return own;
    for (const Form *f : Forms::all())
        if (f != this && f->isVisible() && drawsFrame(*f) && !f->frameMargins().isNull())
            return f->frameMargins();
    return {};
}

void Form::setFrameMarginsForTests(std::optional<QMargins> margins)
{
    frameForTests() = margins;
    for (Form *f : Forms::all()) {
        if (!f->isVisible())
            continue;
        QMoveEvent moved(f->pos(), f->pos());
        QCoreApplication::sendEvent(f, &moved);
    }
}

int Form::Left() const
{
    return toTwipsX(frameRect().x());
}
int Form::Top() const
{
    return toTwipsY(frameRect().y());
}
int Form::Width() const
{
    return toTwipsX(frameRect().width());
}
int Form::Height() const
{
    return toTwipsY(frameRect().height());
}
int Form::ScaleWidth() const
{
    return toTwipsX(width());
}
int Form::ScaleHeight() const
{
    return toTwipsY(height());
}

void Form::Move(int left, int top, int width, int height)
{
    centred_ = false;
    placeFrame(QPoint(toPixelsX(left), toPixelsY(top)));
    if (width >= 0 || height >= 0) {
        const QMargins m = frameMargins();
        const QSize frame = size().grownBy(m);
        askedFrameSize_ = QSize(width >= 0 ? toPixelsX(width) : frame.width(),
                                height >= 0 ? toPixelsY(height) : frame.height());
        sizedWithFrame_ = m;
        resize(askedFrameSize_->shrunkBy(m).expandedTo(QSize(0, 0)));
    }
    keepOnScreen();
}

void Form::placeFrame(QPoint topLeft)
{
    // Until the window system has framed the window, and while it is hidden,
    // the toolkit may take a position for the inner area's: the frame goes
    // there once it is known and the window shows.
    askedFramePos_.reset();
    if (isWindow() && (frameMargins().isNull() || !isVisible()))
        askedFramePos_ = topLeft;
    moveFrameTo(topLeft);
}

void Form::moveFrameTo(QPoint topLeft)
{
    // QWidget::move places the frame by the frame it saw last, which may be
    // older than the window system's: move by the difference instead.
    move(pos() + (topLeft - frameRect().topLeft()));
    if (askedFramePos_)
        askedFramePos_ = topLeft; // kept on the screen: the place asked for now
}

void Form::centreOnScreen()
{
    const QSize frame = size().grownBy(expectedFrameMargins());
    Move((Screen::Width() - toTwipsX(frame.width())) / 2,
         (Screen::Height() - toTwipsY(frame.height())) / 2);
    centred_ = true;
}

void Form::watchForFrame()
{
    // A window manager may frame a window without moving its inner area, and
    // so without an event, and may place it again after the program did:
    // look again a little later, and bring the frame back on the screen.
    for (const int ms : {50, 250, 1000})
        QTimer::singleShot(ms, this, [this] {
            if (!isVisible())
                return;
            followFrame();
            keepOnScreen();
        });
}

void Form::keepOnScreen()
{
    if (!isWindow() || windowState() != Qt::WindowNoState)
        return;
    const QMargins m = frameMargins();
    const QRect area = availableAreaFor(frameRect());
    if (shrinksToFreeArea_) {
        const QSize fitted = size().boundedTo(area.size().shrunkBy(m));
        if (fitted != size())
            resize(fitted);
    }
    const QRect frame = frameRect();
    const QPoint inside = placeInside(frame, area);
    if (inside != frame.topLeft())
        moveFrameTo(inside);
}

void Form::followFrame()
{
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QMargins m = frameMargins();
    const bool placeAsked = askedFramePos_ && !m.isNull() && onScreen(*this);
    if (m == sizedWithFrame_ && !placeAsked)
        return;
    if (m != sizedWithFrame_) {
        sizedWithFrame_ = m;
        if (askedFrameSize_)
            resize(askedFrameSize_->shrunkBy(m).expandedTo(QSize(0, 0)));
        if (centred_) {
            centreOnScreen();
            return;
        }
    }
    if (placeAsked) {
        const QPoint asked = *askedFramePos_;
        askedFramePos_.reset();
        if (frameRect().topLeft() != asked)
            moveFrameTo(asked);
    }
    keepOnScreen();
}

void Form::setLeft(int twips)
{
    Move(twips, Top());
}
void Form::setTop(int twips)
{
    Move(Left(), twips);
}
void Form::setWidth(int twips)
{
    Move(Left(), Top(), twips, -1);
}
void Form::setHeight(int twips)
{
    Move(Left(), Top(), -1, twips);
}

int Form::WindowState() const
{
    const Qt::WindowStates s = windowState();
    if (s & Qt::WindowMinimized)
        return vbMinimized;
    if (s & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return vbMaximized;
    return vbNormal;
}

void Form::setVbWindowState(int state)
{
    switch (state) {
    case vbMinimized:
        setWindowState(Qt::WindowMinimized);
        break;
    case vbMaximized:
        if (!(windowState() & Qt::WindowMaximized))
            sizeBeforeMaximising_ = size();
        setWindowState(Qt::WindowMaximized);
        break;
    default:
        setWindowState(Qt::WindowNoState);
        break;
    }
}

bool Form::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate && loaded_ && registry().followSystem) {
        if (isVisible())
            Forms::activate(this);
        else
            Forms::handSystemActivationBack(); // a late activation of a window hidden since
    }
    const bool handled = QWidget::event(e);
    if (e->type() == QEvent::WindowStateChange && sizeBeforeMaximising_ &&
        windowState() == Qt::WindowNoState)
        resize(*std::exchange(sizeBeforeMaximising_, std::nullopt));
    // The window system announces the frame it drew by moving or resizing
    // the window, or by showing it.
    switch (e->type()) {
    case QEvent::Show:
        watchForFrame();
        followFrame();
        break;
    case QEvent::Move:
    case QEvent::Expose:
    case QEvent::WindowActivate:
        followFrame();
        break;
    default:
        break;
    }
    return handled;
}

void Form::closeEvent(QCloseEvent *e)
{
    // The user closed the window: the window may refuse, else it unloads.
    // A window that a handler of its unload loaded and showed anew (the
    // window activated next asks for it again) keeps that showing: the
    // accepted close would hide it and give up its native window.
    if (!loaded_ || (unloadWithMode(vbFormControlMenu) && (!loaded_ || unloadPending_)))
        e->accept();
    else
        e->ignore();
}

void Form::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // Resized to another size than asked (by the user or the window system):
    // that size is the window's now.
    if (askedFrameSize_ &&
        e->size() != askedFrameSize_->shrunkBy(sizedWithFrame_).expandedTo(QSize(0, 0)))
        askedFrameSize_.reset();
    else
        followFrame();
    // Not while the controls are being built: the first resize comes when
    // the window is first shown, after Form_Load.
    if (loaded_ && !loading_ && !unloading_)
        Form_Resize();
}

// Forms ---------------------------------------------------------------------

std::vector<Form *> Forms::all()
{
    std::vector<Form *> out;
    for (auto &[type, f] : registry().forms)
        out.push_back(f.get());
    return out;
}

std::vector<Form *> Forms::loaded()
{
    std::vector<Form *> out;
    for (auto &[type, f] : registry().forms)
        if (f->isLoaded())
            out.push_back(f.get());
    return out;
}

void Forms::unloadAll()
{
    // Windows still get their query-unload and unload hooks (they save their
    // places), but none can keep the program from ending.
    QScopedValueRollback quiet(registry().unloadingAll, true);
    for (Form *f : all())
        f->unloadWithMode(vbFormProgramEnd, false);
    for (const QPointer<Form> &f : std::vector(registry().freeStanding))
        if (f)
            f->unloadWithMode(vbFormProgramEnd, false);
}

namespace {

void deleteWindows()
{
    for (const QPointer<Form> &f : std::exchange(registry().freeStanding, {}))
        delete f.data();
    auto forms = std::move(registry().forms);
    registry().forms.clear();
    registry().active = nullptr;
    forms.clear();
    registry().ending = false;
}

bool busyHandlerRunning()
{
    const auto &busy = registry().busy;
    return std::any_of(busy.begin(), busy.end(),
                       [](const QPointer<Form> &f) { return !f.isNull(); });
}

// The windows of an ended program go as soon as no busy handler needs its window.
void deleteWindowsWhenIdle()
{
    if (!registry().ending)
        return; // destroyAll came first
    if (busyHandlerRunning()) {
        QTimer::singleShot(10, QCoreApplication::instance(), deleteWindowsWhenIdle);
        return;
    }
    deleteWindows();
}

} // namespace

void Forms::destroyAll()
{
    if (!registry().ending)
        unloadAll();
    deleteWindows();
}

void Forms::endProgram()
{
    if (registry().ending)
        return;
    registry().ending = true;
    for (Form *f : all())
        if (f->isVisible())
            f->setVisible(false);
    if (QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), deleteWindowsWhenIdle);
    QCoreApplication::quit(); // nothing when no event loop runs (tests)
}

bool Forms::programEnding()
{
    return registry().ending;
}

Form *Forms::find(std::type_index type)
{
    for (auto &[t, f] : registry().forms)
        if (t == type)
            return f.get();
    return nullptr;
}

Form *Forms::adopt(std::type_index type, std::unique_ptr<Form> f)
{
    // Window objects must go before the application object does; a program
    // that did not delete them itself loses them when QApplication ends.
    static const bool cleanupRegistered = [] {
        qAddPostRoutine([] {
            auto forms = std::move(registry().forms);
            registry().forms.clear();
            registry().active = nullptr;
        });
        return true;
    }();
    (void)cleanupRegistered;
    Form *raw = f.get();
    registry().forms.emplace_back(type, std::move(f));
    return raw;
}

void Forms::setFollowSystemActivation(bool on)
{
    registry().followSystem = on;
}
bool Forms::followSystemActivation()
{
    return registry().followSystem;
}

Form *Forms::ActiveForm()
{
    return registry().active.data();
}

Form *Forms::busyForm()
{
    for (auto it = registry().busy.rbegin(); it != registry().busy.rend(); ++it)
        if (*it && (*it)->isLoaded() && !(*it)->isUnloadPending())
            return it->data();
    return nullptr;
}

void Forms::activate(Form *f)
{
    Registry &r = registry();
    if (r.active.data() == f)
        return;
    QPointer<Form> old = r.active;
    r.active = f;
    auto &before = r.activeBefore;
    before.erase(
        std::remove_if(before.begin(), before.end(),
                       [f](const QPointer<Form> &w) { return w.isNull() || w.data() == f; }),
        before.end());
    if (old)
        before.push_back(old);
    if (old && old->isLoaded())
        old->Form_Deactivate();
    if (f && f->isLoaded() && !f->isUnloadPending() && r.active.data() == f)
        f->Form_Activate();
}

void Forms::noteHidden(Form *f)
{
    if (registry().active.data() == f)
        registry().active = nullptr;
}

bool Forms::activeOrLastActive(Form *f)
{
    const Registry &r = registry();
    return r.active.data() == f ||
           (!r.active && !r.activeBefore.empty() && r.activeBefore.back().data() == f);
}

void Forms::noteUnloaded(Form *f)
{
    const bool passOn = activeOrLastActive(f);
    noteHidden(f);
    if (passOn)
        activatePrevious();
}

// A hidden window holds no activation, in the program or in the window
// system: the last active window still shown takes it in both. Else the
// window system's activation stays with the hidden window, and the next
// click on the window shown activates it only after the click's handler has
// run, taking the activation from whatever window that handler opened.
void Forms::handSystemActivationBack()
{
    Registry &r = registry();
    if (r.active && !r.active->isVisible())
        r.active = nullptr;
    activatePrevious();
    if (Form *f = r.active.data(); f && f->isVisible())
        f->activateWindow();
}

// As the window system does when the active window goes: the window active
// before it that is still shown becomes the active one. Not while a busy
// handler runs: the window of the running dialogue stays as it is (an Abort
// that closes the link window does not restart the dialogue's window).
void Forms::activatePrevious()
{
    Registry &r = registry();
    if (r.active || r.ending || r.unloadingAll || busyHandlerRunning())
        return;
    auto &before = r.activeBefore;
    while (!before.empty()) {
        QPointer<Form> w = before.back();
        before.pop_back();
        if (w && w->isLoaded() && !w->isUnloadPending() && w->isVisible()) {
            activate(w.data());
            return;
        }
    }
}

} // namespace ui

namespace ui {
void DoEvents()
{
    ui::VbTimer::followClock();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
} // namespace ui

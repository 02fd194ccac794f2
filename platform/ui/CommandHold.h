#pragma once
// Commands held disabled while a run they would disturb goes on (one
// request on an instrument's port at a time). release() gives each its
// state from before the run back, or leaves them disabled when the run
// ended in a state that disabled them for good (a window gone offline);
// the run's end state is applied after it.

#include <QPointer>
#include <QWidget>

#include <utility>
#include <vector>

namespace ui {

class CommandHold {
public:
    explicit CommandHold(const std::vector<QWidget *> &commands)
    {
        for (QWidget *w : commands) {
            if (!w)
                continue;
            held_.emplace_back(w, w->isEnabled());
            w->setEnabled(false);
        }
    }
    ~CommandHold() { release(true); }
    CommandHold(const CommandHold &) = delete;
    CommandHold &operator=(const CommandHold &) = delete;

    void release(bool restore)
    {
        if (restore)
            for (auto &[w, enabled] : held_)
                if (w)
                    w->setEnabled(enabled);
        held_.clear();
    }

private:
    std::vector<std::pair<QPointer<QWidget>, bool>> held_;
};

} // namespace ui

#pragma once
// Message boxes for the user: start-up failures, fatal errors and the version box. They go
// through one replaceable notifier so tests record them instead of blocking on a window.

class CNotifier
{
public:
    virtual ~CNotifier() = default;
    virtual void ShowMessageBox(const char* title, const char* text) = 0;
};

// Shows a real message box when the video driver can show one. Headless runs (the offscreen
// or dummy driver, or no display at all) and failed boxes fall back to stderr, so the text is
// never lost and nothing waits for a click that cannot come. The box shows in a process of its
// own while the program waits with SIGINT and SIGTERM watched: either takes the box down and is
// then handled as at any other moment (SDL turns it into a quit), and the box never outlives
// the program, even one killed outright. A quit asked for before the box shows none.
class CSystemNotifier final : public CNotifier
{
public:
    void ShowMessageBox(const char* title, const char* text) override;
};

// True when a message box can be put on screen by the video driver in use (or, before video
// starts, the one SDL would choose). Exposed so tests and the start-up log can tell which way
// boxes will go.
bool CanShowSystemMessageBox();

CNotifier& GetNotifier();
// nullptr restores the system notifier. The caller keeps ownership.
void SetNotifier(CNotifier* notifier);

#pragma once
// The research desk: sets up the station's two timed projects. The upgrade project researches
// the next model of one component category; the manufacture project builds copies of a known
// model into the stores. For either the player picks the category and model, the crew assigned
// and (manufacturing) the number of copies, and starts, pauses, resumes or cancels it, watching
// the gem stock, the project's cost and its cost graph. Paying as time passes is the economy's
// work; the page only writes the projects' fields.
#include <cstdint>
#include <vector>

#include "screen.h"
#include "vector3.h"

class CUIListButton;

class CResearchScreen final : public CScreen
{
public:
    // Controls of "data/frontend/r&d.txt".
    enum : int32_t
    {
        RND_BACK = 10001,
        RND_UPGRADE = 10002,
        RND_MANUFACTURE = 10003,
        RND_CATEGORY = 10004,
        RND_DEFINITION = 10005,
        RND_COUNT = 10006,
        RND_PAUSE = 10007,
        RND_CANCEL = 10008,
        RND_START = 10009,
        RND_RATE = 10010,
        RND_STATUS = 10011,
        RND_COST_FIRST = 10012, // 10012-10014: gem kinds 1-3
        RND_FREE_CREW = 10015,
        RND_STOCK_FIRST = 10016, // 10016-10018: gem kinds 1-3
        RND_PANEL = 10019,       // 10019-10031: the pod information
        RND_IN_STORES = 10100,
        CHAT_WINDOW = 50000,
        CHAT_ALERT = 50001,
    };
    static constexpr const char* kLayout = "data/frontend/r&d.txt";
    static constexpr int32_t kBackdropScene = 19;
    // Tutorial steps with their lessons' chats.
    static constexpr int32_t kStepStationWeapon = 21;
    static constexpr int32_t kStepHull = 24;
    static constexpr const char* kStationWeaponChat = "data/chat/feTut2.txt";
    static constexpr const char* kHullChat = "data/chat/feTut8.txt";
    // The categories a list can offer.
    static constexpr int32_t kCategories = 19;

    explicit CResearchScreen(CPageHost& frontEnd) : CScreen(frontEnd) {}
    ~CResearchScreen() override;

    void Load() override;
    void Activate() override;
    void Deactivate() override;
    void Update() override;
    bool IsBusy() const override { return m_chatWindow != kNoHandle; }

    bool IsUpgradeMode() const { return m_upgradeMode; }
    // The categories list 10004 offers, in its order.
    const std::vector<int32_t>& GetListedCategories() const { return m_listed; }

protected:
    void OnEvent(int32_t controlId, int32_t event, int32_t param) override;

private:
    enum ProjectState : int32_t
    {
        PROJECT_READY,
        PROJECT_IDLE,
        PROJECT_PAUSED,
        PROJECT_STALLED,
        PROJECT_RUNNING,
    };

    void FillUpgradeCategories();
    void FillManufactureCategories();
    // List 10004 from the categories listed, its first selected, and the status shown.
    void ListCategories(CUIListButton& list);
    void ShowUpgradeDetails();
    void ShowManufactureDetails();
    // The category at the selected place of list 10004; -1 when it lists none.
    int32_t GetSelectedCategory() const;
    // The model the page shows: type and definition.
    bool GetShownDefinition(int32_t& type, int32_t& definition) const;
    void ShowDefinition();
    void ShowStock();
    void ShowCost();
    void ShowPanel(int32_t type, int32_t definition);
    ProjectState GetProjectState() const;
    void UpdateProjectStatus(bool buttonsOff);
    void SetListsEnabled(bool enabled, bool countOff);
    void ReturnToModeButtons(bool upgradeRunning, bool manufactureRunning);
    void ShowModeButtons();
    void EnterLists(bool upgrade);
    void StartProject();
    void CancelProject();
    void MoveFocusAfter(int32_t controlId);
    void OpenChat();
    void CloseChat();
    // The lesson's project, when the tutorial asks for one: true when this start is it.
    bool IsTutorialStartAllowed() const;
    int32_t GetFreeCrew() const;
    void SelectList(int32_t controlId, int32_t option);
    int32_t GetListSelection(int32_t controlId) const;

    UIHandle m_chatWindow = kNoHandle;
    int32_t m_shownCategory = 0;
    uint32_t m_blinkTime = 0;
    bool m_upgradeMode = true;
    bool m_upgradeRunning = false;
    bool m_manufactureRunning = false;
    bool m_blinkState = false;
    std::vector<int32_t> m_listed;
};

/*
 * Keeps open panels in one vector across all layers, where a later position means higher within
 * its layer. OpenUI either adds an entry and starts an asynchronous load, or moves the existing
 * entry to the end and hands it new data. LoadPanel passes the built layout to PanelArrived, which
 * attaches it only if the asking entry is still queued and has no panel yet. Closing removes the
 * entry first and then destroys its panel, so a load still under way finds its entry gone and
 * discards its result.
 */
#include "framework/ui/UIManager.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/UIConfigs.h"

// ---- UIQueueItem ----

void UIManager::UIQueueItem::Open(const UIData& data, int sig) {
    signature = sig;
    // Records compare by identity, so changing fields inside the same shared record does not count
    // as new data; a new record object does.
    bool changed = !(uiData == data);
    if (changed) uiData = data;
    UIPanel* panel = uiPanel.Get();
    // While the layout is loading there is no panel; the data just stored reaches it later through
    // OnPanelLoaded.
    if (panel && changed) panel->OpenUI(uiData);
    if (panel) SetUIPanel();
}

bool UIManager::UIQueueItem::DataDirty(const UIData& data, int) const {
    return !(uiData == data);
}

void UIManager::UIQueueItem::ResetOrder(int order) {
    sortingOrder = order;
    if (auto* canvas = uiCanvas.Get()) canvas->sortingOrder = order;
}

void UIManager::UIQueueItem::OnPanelLoaded(UIPanel* panel) {
    uiPanel = panel;
    uiCanvas = panel->GetGameObject().GetComponent<eng::Canvas>();
    eng::Log::Info("==== 1 On Panel Loaded: {0}", panel->GetGameObject().GetName());
    // SetData only stores the value. The panel's own Start then calls OpenUI with it, so opening
    // here as well would run OnOpen twice.
    panel->SetData(uiData);
    SetUIPanel();
}

void UIManager::UIQueueItem::ActiveUI() {
    if (auto* panel = uiPanel.Get()) panel->ActiveUI();
}

void UIManager::UIQueueItem::SetUIPanel() {
    if (auto* canvas = uiCanvas.Get()) {
        // A panel's canvas sits under the UI root's canvas; it draws by its own order.
        canvas->overrideSorting = true;
        canvas->sortingOrder = sortingOrder;
    }
    if (auto* panel = uiPanel.Get()) {
        panel->uiKey = uiConfig.uiKey;
        panel->PanelLayer = uiConfig.uiLayer;
        panel->Signature = signature;
    }
}

// ---- UIManager ----

void UIManager::Awake() {
    _inst = this;
    layerConfigDict.clear();
    // try_emplace keeps the first configuration when a layer is listed twice. The dictionary holds
    // copies, so later edits to layerConfigs do not reach it.
    for (auto& config : layerConfigs) layerConfigDict.try_emplace(config.layer, config);
}

void UIManager::OpenPanel(int uiKey, int signature, UIData data) {
    auto* manager = Inst();
    if (!manager) {
        eng::Log::Error("UIManager: no panel manager in the scene; screen {0} is not opened", uiKey);
        return;
    }
    manager->OpenUI(uiKey, signature, std::move(data));
}

void UIManager::ClosePanel(int uiKey, int signature) {
    if (auto* manager = Inst()) manager->CloseUI(uiKey, signature);
}

const UILayerConfig* UIManager::LayerConfig(UILayer layer) const {
    auto it = layerConfigDict.find(layer);
    return it == layerConfigDict.end() ? nullptr : &it->second;
}

std::shared_ptr<UIManager::UIQueueItem> UIManager::FindItem(int uiKey, int signature) const {
    for (auto& item : uiQueue_)
        if (item->uiConfig.uiKey == uiKey && item->signature == signature) return item;
    return nullptr;
}

std::shared_ptr<UIManager::UIQueueItem> UIManager::FindTopItem(UILayer layer, int signature) const {
    for (auto it = uiQueue_.rbegin(); it != uiQueue_.rend(); ++it)
        if ((*it)->uiConfig.uiLayer == layer && (*it)->signature == signature) return *it;
    return nullptr;
}

// Numbers a layer's entries upwards in queue order: with a start of 100, three entries get 100,
// 101 and 102. A layer without configuration starts at -1.
void UIManager::ResetLayerOrder(UILayer layer) {
    const UILayerConfig* config = LayerConfig(layer);
    int order = config ? config->startSortingLayer : -1;
    for (auto& item : uiQueue_)
        if (item->uiConfig.uiLayer == layer) item->ResetOrder(order++);
}

void UIManager::OpenUI(int uiKey, int signature, UIData data) {
    auto item = FindItem(uiKey, signature);
    const UIConfig* config = UIConfigs::GetUIConfig(uiKey);
    if (!item && !config) {
        eng::Log::Error("未找到{0}的配置", uiKey);
        return;
    }
    if (!item) {
        item = std::make_shared<UIQueueItem>();
        item->uiConfig = *config;
        // Queued before the load starts, so a second request for the same key and signature finds
        // this entry instead of loading another copy, and PanelArrived can find it.
        uiQueue_.push_back(item);
        ResetLayerOrder(item->uiConfig.uiLayer);
        item->Open(data, signature);
        // The loader receives a weak pointer, so a pending load does not keep a closed entry
        // alive.
        LoadPanel(item, item->uiConfig.uiResName);
        return;
    }
    // An open request wins over a closing fade, whatever the data.
    if (auto* panel = item->uiPanel.Get()) panel->KeepOpen();
    bool isTop = FindTopItem(item->uiConfig.uiLayer, signature) == item;
    // Already last for its layer and signature with equal data, so a repeated request neither
    // reorders the queue nor reopens the panel.
    if (isTop && !item->DataDirty(data, signature)) return;
    // Moving the entry to the end is what raises it. If entries A, B, C hold orders 0, 1, 2 and A
    // is reopened, the renumbering gives B 0, C 1 and A 2.
    std::erase(uiQueue_, item);
    uiQueue_.push_back(item);
    ResetLayerOrder(item->uiConfig.uiLayer);
    item->Open(data, signature);
    item->ActiveUI();
}

// Both parameters are taken by value because the coroutine outlives the call: a reference to the
// entry's own address string would dangle if the entry were closed during the load.
eng::Task<void> UIManager::LoadPanel(std::weak_ptr<UIQueueItem> asker, std::string address) {
    eng::LayoutLoader::Install();
    eng::Ref<eng::GameObject> instance;
    try {
        instance = co_await eng::Assets::InstantiateAsync(address, gameObject());
    } catch (const std::exception& e) {
        // The entry stays without a panel: opening it again counts as open, closing removes it.
        eng::Log::Error("UIManager: cannot load {0}: {1}", address, e.what());
        co_return;
    }
    PanelArrived(asker, instance.Get());  // a manager gone meanwhile never gets here
}

void UIManager::PanelArrived(const std::weak_ptr<UIQueueItem>& asker, eng::GameObject* instance) {
    if (!eng::IsAlive(instance)) return;
    // Null once the entry was closed and released. For open, close, open again, the first load
    // ends here with null and its instance is destroyed, while the second load fills the new
    // entry.
    auto item = asker.lock();
    // Only the entry that asked takes the layout; an entry closed meanwhile (even one opened again since,
    // which is loading its own copy) means this instance is not wanted.
    if (!item || item->uiPanel.Get() || FindItem(item->uiConfig.uiKey, item->signature) != item) {
        eng::GameObject::Destroy(instance);
        return;
    }
    auto* panel = instance->GetComponent<UIPanel>();
    if (!panel) {
        eng::Log::Error("UIManager: layout {0} has no panel at its root", item->uiConfig.uiResName);
        eng::GameObject::Destroy(instance);
        return;
    }
    if (panel->HasMissingBindings()) {
        // Logged per child when bound; the entry stays without a panel, as for a layout that cannot load.
        eng::Log::Error("UIManager: cannot load {0}: named children are not bound", item->uiConfig.uiResName);
        eng::GameObject::Destroy(instance);
        return;
    }
    item->OnPanelLoaded(panel);
    RefreshUIQueue();
    const UILayerConfig* config = LayerConfig(item->uiConfig.uiLayer);
    eng::GameObject* parent = config ? config->parent.Get() : nullptr;
    if (parent)
        eng::RectTransform::SetParent(instance, parent, true);
    else
        eng::Log::Error("UIManager: no root for layer {0}; {1} stays under the UI root",
                        static_cast<int>(item->uiConfig.uiLayer), item->uiConfig.uiResName);
}

void UIManager::CloseItem(std::shared_ptr<UIQueueItem> item) {
    std::erase(uiQueue_, item);
    // The by-value pointer keeps the entry readable after the erase. An entry still loading has no
    // panel to destroy. The remaining orders keep their gap until the next entry is added or
    // raised in that layer.
    if (auto* panel = item->uiPanel.Get()) eng::GameObject::Destroy(panel->gameObject());
}

void UIManager::CloseUI(int uiKey, int signature) {
    if (auto item = FindItem(uiKey, signature)) CloseItem(item);
}

void UIManager::CloseUI(int uiKey) {
    // Matches are collected first because CloseItem erases from the queue, which would invalidate
    // the iterators of the scan.
    std::vector<std::shared_ptr<UIQueueItem>> matches;
    for (auto it = uiQueue_.rbegin(); it != uiQueue_.rend(); ++it)
        if ((*it)->uiConfig.uiKey == uiKey) matches.push_back(*it);
    for (auto& item : matches) CloseItem(item);
}

void UIManager::CloseUI(UIPanel* uiPanel) {
    if (!uiPanel) return;
    for (auto& item : uiQueue_)
        if (item->uiPanel.Get() == uiPanel) {
            CloseItem(item);
            // Must leave at once: the erase in CloseItem has invalidated the loop's iterators.
            return;
        }
}

int UIManager::GetTopint(UILayer layer) const {
    for (auto it = uiQueue_.rbegin(); it != uiQueue_.rend(); ++it)
        if ((*it)->uiConfig.uiLayer == layer) return (*it)->uiConfig.uiKey;
    return -1;
}

// Skips entries that are still loading and goes on to later ones with the same key.
UIPanel* UIManager::GetPanel(int uiKey) const {
    for (auto& item : uiQueue_)
        if (item->uiConfig.uiKey == uiKey)
            if (auto* panel = item->uiPanel.Get()) return panel;
    return nullptr;
}

// Looks only at the layer's last entry: while that one loads the result is nullptr, even if a
// panel below it has arrived.
UIPanel* UIManager::GetTopPanel(UILayer layer) const {
    for (auto it = uiQueue_.rbegin(); it != uiQueue_.rend(); ++it)
        if ((*it)->uiConfig.uiLayer == layer) return (*it)->uiPanel.Get();
    return nullptr;
}

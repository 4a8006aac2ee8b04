#pragma once
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/ui/Canvas.h"
#include "framework/ui/UIConfig.h"
#include "framework/ui/UIData.h"
#include "framework/ui/UILayerConfig.h"
#include "framework/ui/UIPanel.h"

/// The panel manager on the UI root of the first scene: keeps the open panels in stacking order, opens a
/// panel by key and signature (building its layout anew each time it was closed), brings an open one to the
/// top of its layer, hands panels their data, numbers their sorting orders and destroys them on close.
class UIManager : public eng::Component {
public:
    /// One open panel (loading until its layout has arrived).
    class UIQueueItem {
    public:
        UIConfig uiConfig;
        /// None until the layout has arrived.
        eng::Ref<UIPanel> uiPanel;
        int sortingOrder = 0;
        UIData uiData;
        /// The canvas at the panel's root; none until the layout has arrived.
        eng::Ref<eng::Canvas> uiCanvas;
        int signature = 0;

        /// Stores signature and data; re-opens an arrived panel whose data changed, then applies it.
        void Open(const UIData& data, int signature);
        /// Whether data differs from the stored data (the signature is not compared).
        bool DataDirty(const UIData& data, int signature) const;
        /// Takes a sorting order (and gives it to the canvas when there is one).
        void ResetOrder(int order);
        /// The layout has arrived: store the panel, hand it the data, apply it.
        void OnPanelLoaded(UIPanel* panel);
        /// Tells an arrived panel it came to the top.
        void ActiveUI();

    private:
        void SetUIPanel();
    };

    /// The scene's layers: their roots and first sorting orders.
    std::vector<UILayerConfig> layerConfigs;

    /// The manager of the scene, or nullptr when none is placed.
    static UIManager* Inst() { return _inst.Get(); }
    /// Opens (or re-opens) a screen on the scene's manager.
    static void OpenPanel(int uiKey, int signature, UIData data = {});
    /// Closes a screen on the scene's manager.
    static void ClosePanel(int uiKey, int signature);

    /// Opens a panel, or brings an open one to the top and hands it new data.
    void OpenUI(int uiKey, int signature, UIData data = {});
    /// Closes the first (lowest) entry with this key and signature.
    void CloseUI(int uiKey, int signature);
    /// Closes every entry with this key, from the top down.
    void CloseUI(int uiKey);
    /// Closes the entry of a panel.
    void CloseUI(UIPanel* uiPanel);

    /// The key of the top entry of a layer, -1 when it has none.
    int GetTopint(UILayer layer) const;
    /// The first arrived panel with a key, or nullptr.
    UIPanel* GetPanel(int uiKey) const;
    /// The panel of a layer's top entry (nullptr while it loads or when the layer is empty).
    UIPanel* GetTopPanel(UILayer layer) const;

    /// Every open entry, oldest first (the last one of a layer is its top).
    const std::vector<std::shared_ptr<UIQueueItem>>& uiQueue() const { return uiQueue_; }
    /// The configuration of a layer, or nullptr.
    const UILayerConfig* LayerConfig(UILayer layer) const;

protected:
    void Awake() override;

private:
    std::shared_ptr<UIQueueItem> FindItem(int uiKey, int signature) const;
    std::shared_ptr<UIQueueItem> FindTopItem(UILayer layer, int signature) const;
    void ResetLayerOrder(UILayer layer);
    eng::Task<void> LoadPanel(std::weak_ptr<UIQueueItem> asker, std::string address);
    void PanelArrived(const std::weak_ptr<UIQueueItem>& asker, eng::GameObject* instance);
    void CloseItem(std::shared_ptr<UIQueueItem> item);  // by value: it is erased from the queue
    void RefreshUIQueue() {}

    std::map<UILayer, UILayerConfig> layerConfigDict;
    std::vector<std::shared_ptr<UIQueueItem>> uiQueue_;

    static inline eng::Ref<UIManager> _inst;
};

/*
 * Runs the remote-asset check as one coroutine: initialise the catalogues, ask the size of each
 * key, fetch the keys one after another, then start two independent loads by address. Start keeps
 * the task in `run`. The component can be destroyed while a step waits, so InitRes and the texture
 * callback hold a Ref and test it before using members.
 */
#include "devtools/scenes/AssetLoadTest.h"

#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/RemoteAssets.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

void AssetLoadTest::Start() {
    run = InitRes();
    run.Observe();
}

eng::Task<void> AssetLoadTest::InitRes() {
    eng::Ref<AssetLoadTest> self(this);
    auto& assets = eng::RemoteAssets::Get();
    co_await assets.InitializeAsync();
    std::vector<std::string> keys;
    // Every listing counts: a key in two catalogues is measured and fetched twice.
    auto catalogs = assets.Catalogs();
    for (const auto& catalog : catalogs) {
        for (const auto& key : catalog.keys) {
            int64_t size = co_await assets.GetDownloadSizeAsync(key);
            eng::Log::Info("Key: {0}  downloadSize: {1}", key, size);
            // A size of zero means there is nothing to fetch, so the key is left out of the second
            // pass.
            if (size > 0) keys.push_back(key);
        }
    }
    for (const auto& key : keys) {
        eng::Log::Info("Downloading: {0}", key);
        // Checked once a frame; the next key starts only when this download is done.
        auto download = assets.DownloadDependenciesAsync(key);
        while (!download->IsDone()) co_await eng::Engine::Get().NextFrame();
        eng::Log::Info("Download Down: {0}", key);
    }
    if (self) LoadMyName();
}

void AssetLoadTest::LoadMyName() {
    eng::Ref<AssetLoadTest> self(this);
    // Without a root the parent is null, which asks for the layout to be placed as a new root
    // object.
    auto* parent = root.Get() ? &root.Get()->GetGameObject() : nullptr;
    auto placed = eng::Assets::InstantiateAsync("Name", parent);
    placed.Then([placed] {
        // A failed task has no result to read, so the callback ends here.
        if (placed.IsFailed()) return placed.Observe();
        if (auto* obj = placed.Result().Get())
            if (auto* rt = eng::RectTransform::Of(obj)) rt->anchoredPosition = {0, 0};
    });
    auto texture = eng::Assets::Load<eng::Texture2D>("111");
    texture.Then([texture, self] {
        if (texture.IsFailed()) return texture.Observe();
        if (!self) return;
        if (auto* image = self->mImage.Get()) image->SetTexture(texture.Result());
    });
}

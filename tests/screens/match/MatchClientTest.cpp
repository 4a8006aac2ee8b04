/*
 * Plays the match client against a scripted WebSocket server inside the test process and checks
 * what the controller, the screens, the log and the player's energy look like afterwards. The
 * server loops on its own connection and shares a small mutex-guarded state with the test, which
 * queues messages or asks for a cut or a close and then steps frames until an effect shows. Some
 * tests go through that connection; others call the controller's handlers directly, where the rule
 * under test needs no network. A wait for an effect has to come before a check that nothing
 * happened, or that check could pass before the client has heard anything.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <limits>
#include <mutex>
#include <stdexcept>

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>

#include "data/backend/GCEndGame.h"
#include "data/backend/GCStartGame.h"
#include "data/backend/GCStartMatch.h"
#include "data/backend/GCUpdateGame.h"
#include "data/backend/ProtoData.h"
#include "data/backend/ProtoId.h"
#include "data/config/Utils.h"
#include "engine/ui/UiAutomation.h"
#include "framework/core/EventID.h"
#include "framework/core/VeyEventManager.h"
#include "framework/services/AudioController.h"
#include "framework/services/VeyAnalyst.h"
#include "screens/common/UIMessagePanel.h"
#include "screens/match/MatchFixture.h"
#include "screens/match/UIMatchEndPanel.h"
#include "screens/match/UIMatchPlayPanel.h"
#include "screens/match/UIReadyPanel.h"
#include "screens/store/UILowPropertyMsgPanel.h"
#include "support/LogOrder.h"
#include "support/ScriptedAd.h"
#include "support/ScriptedWebSocketServer.h"

namespace {

/// A match server that records what it hears and says only what the test queues.
class QuietServer {
public:
    // The script polls instead of blocking in a read, because it must notice new output, a cut or
    // a close while the client is silent. One pass sends the queue, then honours a cut, then a
    // close, and then looks for input.
    QuietServer()
        : server_([this](ScriptedWebSocketServer::Stream& ws) {
              ws.binary(true);
              for (;;) {
                  int closeCode = 0;
                  {
                      std::lock_guard lock(mutex_);
                      // The queue goes out before the cut and the close code are looked at, so
                      // whatever was said before Cut or CloseWith still reaches the client first,
                      // in the order queued.
                      for (auto& out : outbox_) ws.write(boost::asio::buffer(out));
                      outbox_.clear();
                      if (cut_) return;  // the socket closes without a close frame
                      closeCode = closeCode_;
                  }
                  if (closeCode) {
                      // A clean close: the close frame, then the client's answer.
                      ws.close(static_cast<boost::beast::websocket::close_code>(closeCode));
                      boost::beast::flat_buffer rest;
                      // The error code overload keeps the expected end of the stream from
                      // throwing; the loop stops at the first error.
                      boost::system::error_code ec;
                      while (!ec) ws.read(rest, ec);
                      return;
                  }
                  // A read with no bytes waiting would block the script and hold back everything
                  // queued later, so it reads once the socket has something.
                  if (ws.next_layer().available() == 0) {
                      // A client that left without a close frame (or the server's own shutdown) ends the
                      // script here; polling alone would wait for bytes that never come.
                      if (PeerGone(ws.next_layer())) return;
                      std::this_thread::sleep_for(std::chrono::milliseconds(2));
                      continue;
                  }
                  boost::beast::flat_buffer buffer;
                  ws.read(buffer);
                  auto d = buffer.data();
                  std::string text(static_cast<const char*>(d.data()), d.size());
                  // The lock is taken after the blocking read, so a slow frame from the client
                  // does not stall a test calling Say or Heard.
                  std::lock_guard lock(mutex_);
                  // The id is all that is kept of a message; tests compare counts and ids, not
                  // contents.
                  heard_.push_back(ProtoData::FromJsonBytes(std::string_view(text)).proto_id);
              }
          }) {}
    std::string Url() const { return server_.Url("/match"); }
    // Returns a copy made under the lock, so the caller can compare it while the script goes on
    // recording.
    std::vector<int> Heard() {
        std::lock_guard lock(mutex_);
        return heard_;
    }
    // Takes the text as it is, which lets a test send something that is no message at all. Text
    // queued before a client connects waits for the first pass of the script.
    void Say(const std::string& text) {
        std::lock_guard lock(mutex_);
        outbox_.push_back(text);
    }
    // Wraps the message in the same ProtoData envelope that the script unwraps when it listens.
    void Say(int id, const ProtoBase64& msg) {
        auto bytes = ProtoData(id, msg).to_json_bytes();
        Say(std::string(bytes.begin(), bytes.end()));
    }
    // Stays set once called, as does the close code: a server that has been cut or closed cannot
    // serve another match, which is why looping tests make a new one for each case.
    void Cut() {
        std::lock_guard lock(mutex_);
        cut_ = true;
    }
    /// Ends the connection cleanly with a close frame of this code.
    void CloseWith(int code) {
        std::lock_guard lock(mutex_);
        // Zero means that no close was asked for, so it cannot be used as a code.
        closeCode_ = code;
    }
    int Connections() const { return server_.Connections(); }

private:
    /// Whether the other end has closed (or the socket failed): a peek sees the end of the stream.
    static bool PeerGone(boost::asio::ip::tcp::socket& socket) {
        char byte;
        // The peek leaves the byte in place for the WebSocket read that follows, and MSG_DONTWAIT
        // makes the call return at once on a quiet connection.
        ssize_t n = ::recv(socket.native_handle(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        // Zero bytes is the orderly end of the stream. EAGAIN or EWOULDBLOCK means open but
        // silent, and EINTR an interrupted call, so these three do not count as gone.
        return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
    }

    // Guards the four fields that follow it, which the test and the script both touch.
    std::mutex mutex_;
    std::vector<int> heard_;
    std::vector<std::string> outbox_;
    bool cut_ = false;
    int closeCode_ = 0;
    // Must stay the last member: its script uses the mutex and the fields above, so they have to
    // be built before it and outlive it.
    ScriptedWebSocketServer server_;
};

// Gives each test its own quiet server and the shortcuts to reach a given point of a match:
// waiting for an opponent, playing, or looking at the result.
class MatchClientTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        // Set after the base set-up and before any BeginGame, which connects to this address.
        // Tests with servers of their own overwrite it, and the base TearDown clears it.
        BaseGame::MatchServerUrl = quiet.Url();
    }
    /// Matching started and the first start-match message heard.
    void Matching() {
        MatchGame::BeginGame();
        ASSERT_TRUE(PumpReal([&] { return quiet.Heard().size() == 1; }));
    }
    UIMessagePanel* Box() { return Panel<UIMessagePanel>(UIEnums::UIMessagePanel); }
    // The number of questions sets the length of poem_data, and with it the bound on answers and
    // results. The same record is repeated, since these tests look at positions and not at poems.
    GCStartGame Start(const std::string& p1, const std::string& p2, int questions = 5) {
        GCStartGame g;
        g.game_id = "g1";
        g.player1_id = p1;
        g.player1_name = "一";
        g.player2_id = p2;
        g.player2_name = "二";
        g.poem_data =
            std::vector<PoemLineRecord>(questions, PoemLineRecord{1, 1, 1000, 1000, 1001, 1002, 1003});
        return g;
    }
    /// A game started on the controller directly (local player first).
    MatchGame* Started(int questions = 5) {
        MatchGame::_ToMatching();
        MatchGame::ServerGameStart("g1", {MatchGamePlayer{Uid(), "我"}, MatchGamePlayer{"other", "他"}},
                                   Start(Uid(), "other", questions).poem_data.value());
        Frames(2);
        return MatchGame::Inst();
    }

    /// Matching, then a game of five questions dealt and ended by the server, up to the result screen.
    UIMatchEndPanel* AtTheResult() {
        MatchGame::BeginGame();
        // Failures come back as null because the fatal gtest assertions work only in functions
        // returning void; the caller asserts on the pointer.
        if (!PumpReal([&] { return quiet.Heard().size() == 1; })) return nullptr;
        quiet.Say(ProtoId::PROTO_GCSTARTGAME, Start(Uid(), "other"));
        // The end is queued once the game is known to run, so it meets a started game.
        if (!PumpReal([&] { return MatchGame::Inst() && MatchGame::Inst()->isGameBegin; })) return nullptr;
        GCEndGame e;
        e.game_id = "g1";
        e.player1_id = Uid();
        e.player2_id = "other";
        e.player1_new_level = e.player2_new_level = 1;
        quiet.Say(ProtoId::PROTO_GCENDGAME, e);
        if (!PumpReal([&] { return End() != nullptr; })) return nullptr;
        PumpLoaded();
        Frames(2);
        return End();
    }
    UIMatchEndPanel* End() { return Panel<UIMatchEndPanel>(UIEnums::UIMatchPlayEndPanel); }
    UILowPropertyMsgPanel* Lacking() { return Panel<UILowPropertyMsgPanel>(UIEnums::UILowPropertyMsgPanel); }
    /// Clicks an object through the input queue and lets the screens answer (opening and closing fades
    /// included).
    bool Press(eng::GameObject* obj) {
        bool landed = eng::UiAutomation::Click(obj);
        Frames(2);
        PumpLoaded();
        RunFor(0.5);
        return landed;
    }
    // Returns -1 when there is no audio source, a value no real volume has, so a caller can tell
    // silence from absence.
    float Music() {
        auto* audio = AudioController::GetInstance();
        return audio && audio->bgAudioSource ? audio->bgAudioSource->Volume() : -1;
    }

    // Built with the fixture and destroyed after TearDown, by which time the client object has
    // been destroyed.
    QuietServer quiet;
};

// The first start has to connect before it can send; the second finds the connection open, sends
// at once and arms the watchdog. With no reply, the watchdog closes the connection and opens the
// refund dialog.
TEST_F(MatchClientTest, StartOnAnOpenConnectionSendsAtOnceAndTheWatchdogOffersARefund) {
    Matching();
    EXPECT_TRUE(log.Contains("Server: " + quiet.Url()));
    EXPECT_FALSE(MatchGameNetClient::Inst()->InMatching()) << "a fresh connection runs no watchdog";
    // Read after the first start has been paid for, so what follows measures the second start
    // alone.
    int power = Power();
    MatchGame::BeginGame();  // again, on the open connection
    EXPECT_EQ(quiet.Connections(), 1);
    ASSERT_TRUE(PumpReal([&] { return quiet.Heard().size() == 2; }));
    EXPECT_EQ(quiet.Heard(), (std::vector<int>{1001, 1001}));
    EXPECT_TRUE(MatchGameNetClient::Inst()->InMatching());
    // The two waits bracket the limit: no dialog after 9.5 seconds, a dialog by 10.2.
    RunFor(9.5);
    EXPECT_EQ(Box(), nullptr);
    RunFor(0.7);
    ASSERT_TRUE(PumpLoaded());
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(Box()->uiData->msg, Utils::GetLanguage(10049));
    EXPECT_EQ(Box()->uiData->confirmText, Utils::GetLanguage(10050));
    EXPECT_TRUE(Box()->uiData->cancelText.empty());
    // The connection is already gone while the dialog is still waiting for its answer.
    EXPECT_EQ(MatchGameNetClient::Inst()->Socket(), nullptr);
    Box()->uiData->confirmCallback();
    Frames(2);
    // The second start takes one match cost and the refund gives one back, so the balance equals
    // the reading taken between the two starts.
    EXPECT_EQ(Power(), power - MatchGame::MatchCost() + MatchGame::MatchCost());
    EXPECT_EQ(MatchGame::Inst(), nullptr);
}

TEST_F(MatchClientTest, AServerReplyDisarmsTheWatchdog) {
    Matching();
    // This second start is what arms the watchdog. Without it the test would pass with nothing to
    // disarm.
    MatchGame::BeginGame();
    ASSERT_TRUE(PumpReal([&] { return quiet.Heard().size() == 2; }));
    GCStartMatch ok;
    quiet.Say(ProtoId::PROTO_GCSTARTMATCH, ok);
    ASSERT_TRUE(PumpReal([&] { return log.Contains("code: 0"); }));
    EXPECT_FALSE(MatchGameNetClient::Inst()->InMatching());
    // Longer than the watchdog's limit, so a timer still running would have opened the dialog by
    // now.
    RunFor(11);
    EXPECT_EQ(Box(), nullptr);
}

// Sends one text that does not parse and four well-formed envelopes the client has no use for, and
// expects the connection and the screens to stay as they were.
TEST_F(MatchClientTest, UnreadableAndForeignMessagesAreLoggedAndChangeNothing) {
    Matching();
    quiet.Say("not json");
    quiet.Say(R"({"proto_id":1001,"proto_json_str":"e30="})");
    quiet.Say(R"({"proto_id":1002,"proto_json_str":"e30="})");
    quiet.Say(R"({"proto_id":4242,"proto_json_str":"e30="})");
    quiet.Say(R"({"proto_id":2003,"proto_json_str":"bnVsbA=="})");  // the message is the JSON null
    // Messages go out in the order queued, so seeing the last one in the log means the earlier
    // ones have arrived too.
    ASSERT_TRUE(PumpReal([&] { return log.Contains("e30=\"}") && log.Contains("bnVsbA=="); }));
    RunFor(0.2);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "收到服务器消息，反序列化失败!, not json"));
    size_t unreadable = 0;
    for (const auto& line : log.Lines(eng::LogLevel::Error))
        unreadable += line.find("反序列化失败") != std::string::npos;
    // Just the text that is not JSON counts as unreadable; the four envelopes must not add to this
    // error.
    EXPECT_EQ(unreadable, 1u);
    EXPECT_TRUE(MatchGameNetClient::Inst()->Socket()->IsOpen());
    EXPECT_EQ(Box(), nullptr);
}

TEST_F(MatchClientTest, StartOfGamePutsTheLocalPlayerFirst) {
    Matching();
    // Neither id is the local player's. A rule that swapped the players only when player 2 is
    // local would leave "someone" in front, and the check below would fail.
    quiet.Say(ProtoId::PROTO_GCSTARTGAME, Start("someone", "another"));
    ASSERT_TRUE(PumpReal([&] { return MatchGame::Inst()->isGameBegin; }));
    EXPECT_EQ(MatchGame::Inst()->playersData[0].uid, "another") << "neither is local: player 2 first";
    EXPECT_EQ(MatchGame::Inst()->gameId, "g1");
}

TEST_F(MatchClientTest, AnErrorAfterTheEndOnlyLogs) {
    Matching();
    // Set by hand to reach the state after a game without playing one; the error handler then has
    // to take its quiet way.
    MatchGame::Inst()->IsGameEnd = true;
    quiet.Cut();
    ASSERT_TRUE(PumpReal([&] { return log.Contains(eng::LogLevel::Error, "Websocket Error: "); }));
    RunFor(0.3);
    EXPECT_EQ(Box(), nullptr);
    EXPECT_NE(MatchGameNetClient::Inst()->Socket(), nullptr) << "the connection is not closed either";
}

TEST_F(MatchClientTest, AnErrorDuringMatchingOffersTheRefund) {
    Matching();
    // The watchdog is not running on a fresh connection, so the dialog can come only from the cut
    // itself.
    quiet.Cut();
    ASSERT_TRUE(PumpReal([&] { return Box() != nullptr; }));
    EXPECT_EQ(Box()->uiData->msg, Utils::GetLanguage(10049));
}

/// A clean close by the server before the game's end, while matching or while playing, takes the same
/// way as a cut connection: the refund dialog, which leaves match mode.
TEST_F(MatchClientTest, ACleanCloseBeforeTheEndOffersTheRefund) {
    struct Case {
        // 1000 is the WebSocket code for a normal closure and 1001 for an endpoint going away;
        // neither may be taken for the end of the game.
        int code;
        bool playing;
    };
    for (const Case c : {Case{1000, false}, Case{1001, false}, Case{1000, true}, Case{1001, true}}) {
        SCOPED_TRACE(std::to_string(c.code) + (c.playing ? " playing" : " matching"));
        // A new server per case, because the close code of the last one stays set and its list of
        // heard messages would not start empty.
        QuietServer server;
        BaseGame::MatchServerUrl = server.Url();
        // Read before the match is paid for, so cost and refund must cancel out exactly.
        int before = Power();
        MatchGame::BeginGame();
        ASSERT_TRUE(PumpReal([&] { return server.Heard().size() == 1; }));
        if (c.playing) {
            server.Say(ProtoId::PROTO_GCSTARTGAME, Start(Uid(), "other"));
            ASSERT_TRUE(PumpReal([&] { return MatchGame::Inst()->isGameBegin; }));
        }
        server.CloseWith(c.code);
        ASSERT_TRUE(PumpReal([&] { return Box() != nullptr; }));
        EXPECT_EQ(Box()->uiData->msg, Utils::GetLanguage(10049));
        PumpLoaded();
        Frames(1);
        // Goes through the real button, so the whole way from click to closed panels is covered,
        // unlike a direct call of the callback.
        ASSERT_TRUE(Press(Box()->R_Confirm_CommonButton->gameObject()));
        EXPECT_EQ(Power(), before) << "the match cost came back";
        EXPECT_EQ(MatchGame::Inst(), nullptr);
        EXPECT_EQ(Panel<UIReadyPanel>(UIEnums::UIReadyPanel), nullptr);
        EXPECT_EQ(Panel<UIMatchPlayPanel>(UIEnums::UIMatchPlayPanel), nullptr);
        EXPECT_EQ(Box(), nullptr);
    }
}

TEST_F(MatchClientTest, ACleanCloseAfterTheEndShowsNothing) {
    ASSERT_NE(AtTheResult(), nullptr);
    quiet.CloseWith(1000);
    // Waits for the client's own note of the close, so the missing dialog is judged after the
    // close was handled.
    ASSERT_TRUE(PumpReal([&] { return log.Contains("Websocket Closed: 1000"); }));
    RunFor(0.3);
    EXPECT_EQ(Box(), nullptr);
    EXPECT_NE(End(), nullptr);
}

/// The refund gives back what entering the match cost: the energy when paid, nothing after a video.
TEST_F(MatchClientTest, TheRefundIsWhatTheMatchCost) {
    ScriptedAd* ad = ScriptedAd::Install();
    for (bool byVideo : {false, true}) {
        SCOPED_TRACE(byVideo ? "by video" : "paid");
        QuietServer server;
        BaseGame::MatchServerUrl = server.Url();
        // By video the player is 6 short of the cost, which opens the dialog; paying leaves 4.
        // After the refund the paid case is back at cost + 4, and the video case must still hold
        // cost - 6, where a refund of the full cost would give twice the cost less 6.
        int held = byVideo ? MatchGame::MatchCost() - 6 : MatchGame::MatchCost() + 4;
        GameModels::Inst()->itemsData->itemDict[ItemId::POWER] = held;
        MatchGame::BeginGame();
        if (byVideo) {
            ASSERT_TRUE(PumpLoaded());
            Frames(1);
            ASSERT_NE(Lacking(), nullptr);
            ASSERT_TRUE(Press(Lacking()->R_GetFree_CommonButton->gameObject()));
            ASSERT_EQ(ad->pending.size(), 1u);
            // The match starts once the video has been watched to its end; the server hears
            // nothing to wait for before that.
            ad->Finish(true);
        }
        ASSERT_TRUE(PumpReal([&] { return server.Heard().size() == 1; }));
        EXPECT_EQ(Power(), byVideo ? held : held - MatchGame::MatchCost());
        server.Cut();
        ASSERT_TRUE(PumpReal([&] { return Box() != nullptr; }));
        PumpLoaded();
        Frames(1);
        ASSERT_TRUE(Press(Box()->R_Confirm_CommonButton->gameObject()));
        EXPECT_EQ(Power(), held) << "back to what was held before the match";
        EXPECT_EQ(Box(), nullptr);
        EXPECT_EQ(MatchGame::Inst(), nullptr);
    }
}

/// Counts of answered questions from the server are bounded by the questions dealt, whatever they say.
TEST_F(MatchClientTest, HostileUpdateIndicesAreBoundedByTheQuestionsDealt) {
    struct Case {
        // The next-question indices sent for the local and the other player; the remaining fields
        // are what the client should make of them.
        int32_t own, other;
        int levelIndex;
        std::vector<int> ownResults, otherResults;
    };
    const int32_t max = std::numeric_limits<int32_t>::max(), min = std::numeric_limits<int32_t>::min();
    // Five questions are dealt, so an index is held between 0 and 5. In the last case 2 gives two
    // local answers, right and wrong, with three open, while 6 is cut to 5 and fills the other
    // row.
    const Case cases[] = {
        {max, max, 5, {1, 2, 1, 1, 1}, {2, 2, 2, 2, 2}},
        {7, 100000000, 5, {1, 2, 1, 1, 1}, {2, 2, 2, 2, 2}},
        {-3, min, 0, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
        {2, 6, 2, {1, 2, 0, 0, 0}, {2, 2, 2, 2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.own) + " / " + std::to_string(c.other));
        MatchGame* game = Started();
        GCUpdateGame u;
        u.game_id = "g1";
        u.player1_id = Uid();
        u.player1_next_opt_index = c.own;
        // Bit 1 is set, so question 1 is wrong and the other answered ones are right.
        u.player1_opt_bitmap = 2;
        u.player2_id = "other";
        u.player2_next_opt_index = c.other;
        // All bits set: every question counted as answered is wrong.
        u.player2_opt_bitmap = -1;
        MatchGame::OnServerUpdateGame(u);
        EXPECT_EQ(game->levelIndex, c.levelIndex);
        EXPECT_EQ(game->GetResultArray(Uid()), c.ownResults);
        EXPECT_EQ(game->GetResultArray("other"), c.otherResults);
        // With all five questions answered there is no current one, and the lookup has to give
        // null instead of reading past the list.
        if (c.levelIndex == 5) {
            EXPECT_EQ(game->GetCurrentLevelId(), nullptr);
        }
        // Needed between cases, because a repeated start on a running game keeps the earlier
        // results.
        MatchGame::ExitGame();
        Frames(2);
    }
}

/// The update's answers and the end's results read a bitmap the same way, past 32 questions too.
TEST_F(MatchClientTest, UpdatesAndTheEndReadABitmapAlike) {
    // A set bit marks a wrong answer (2), question i reads bit i mod 32.
    std::vector<int32_t> wrapped(34, 1);
    // Bits 0 and 31 are set. Question 32 wraps round to bit 0 and is wrong too, while question 33
    // reads bit 1 and is right.
    wrapped[0] = wrapped[31] = wrapped[32] = 2;
    struct Case {
        int32_t bitmap;
        std::vector<int32_t> results;
    };
    // The value 5 is binary 101, so questions 0 and 2 are wrong; 10110 marks questions 1, 2 and 4.
    const Case cases[] = {
        {0, {1, 1, 1, 1, 1}},
        {5, {2, 1, 2, 1, 1}},
        {0b10110, {1, 2, 2, 1, 2}},
        {-1, {2, 2, 2}},
        {static_cast<int32_t>(1u | (1u << 31)), wrapped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bitmap));
        const int questions = static_cast<int>(c.results.size());
        MatchGame* game = Started(questions);
        GCUpdateGame u;
        u.game_id = "g1";
        u.player1_id = Uid();
        u.player2_id = "other";
        // Counts every question as answered, so the update fills the whole row and can be compared
        // with the end, which sends a bitmap without an index.
        u.player2_next_opt_index = questions;
        u.player2_opt_bitmap = c.bitmap;
        MatchGame::OnServerUpdateGame(u);
        GCEndGame e;
        e.game_id = "g1";
        e.player1_id = Uid();
        e.player2_id = "other";
        e.player2_opt_bitmap = c.bitmap;
        MatchGame::OnServerGameEnd(e);
        std::vector<int32_t> updated;
        for (int r : game->GetResultArray("other")) updated.push_back(r);
        EXPECT_EQ(updated, c.results) << "from the update";
        // Index 1 is the other player, as the local one is put first.
        EXPECT_EQ(game->scoresData[1].result, c.results) << "from the end";
        MatchGame::ExitGame();
        Frames(2);
    }
}

/// An analytics service that fails when a match game starts.
class FailingAnalyst : public VeyAnalyst {
public:
    static void Install() {
        auto* obj = eng::GameObject::New("VeyAnalyst");
        eng::GameObject::DontDestroyOnLoad(obj);
        // Takes the place of the shared instance, so the game's own tracking calls land here.
        _inst = obj->AddComponent<FailingAnalyst>();
    }
    void TrackEvent(const std::string& name) override {
        // Throws for names that begin with this prefix; other events are swallowed, so the game
        // fails at this one point.
        if (name.rfind("MatchGameStart_", 0) == 0) throw std::runtime_error("analytics unavailable");
    }
};

TEST_F(MatchClientTest, AFaultOfTheControllerIsLoggedAsItselfNotAsAnUnreadableMessage) {
    // Has to be in place before the server starts the game, since the start is what sends the
    // event.
    FailingAnalyst::Install();
    Matching();
    quiet.Say(ProtoId::PROTO_GCSTARTGAME, Start(Uid(), "other"));
    ASSERT_TRUE(PumpReal([&] { return log.Contains("收到服务器消息 GCStartGame 开始游戏"); }));
    Frames(2);
    EXPECT_TRUE(
        log.Contains(eng::LogLevel::Error, "Handling server message 2002 failed: analytics unavailable"));
    // The message itself was readable, so a fault in its handling must not be reported as a
    // parsing failure.
    EXPECT_FALSE(log.Contains("反序列化失败"));
    EXPECT_TRUE(MatchGameNetClient::Inst()->Socket()->IsOpen());
}

TEST_F(MatchClientTest, CloseWithoutAConnectionOnlyDisarms) {
    // No match was begun, so there is no socket, and the line logged on closing one must not
    // appear.
    MatchGameNetClient::Inst()->ExitMatchGame();
    EXPECT_FALSE(log.Contains("关闭 WebSocket!"));
    EXPECT_FALSE(MatchGameNetClient::Inst()->InMatching());
}

TEST_F(MatchClientTest, ServerUpdatesRecordBothPlayersAndAJumpSyncsFirst) {
    MatchGame* game = Started();
    ASSERT_NE(game, nullptr);
    std::vector<int> events;
    // Static, so the address that identifies the callback is the same from registering to
    // unregistering.
    static const int kKey = 0;
    VeyEventCallback onSync(this, &kKey, [&](int id, VeyEventParam*) { events.push_back(id); });
    VeyEventManager::Inst()->RegisterEvent(EventID::OnMatchPlayForceSync, onSync);
    VeyEventManager::Inst()->RegisterEvent(EventID::OnPoemResultDataChanged, onSync);

    game->OnLocalPoemResult(false, 4.5f);  // question 0 wrong, locally first
    GCUpdateGame u;
    u.game_id = "g1";
    u.player1_id = Uid();
    u.player1_next_opt_index = 4;
    u.player1_opt_bitmap = 0;  // the server says right; the local answer stays
    u.player2_id = "other";
    u.player2_next_opt_index = 3;
    u.player2_opt_bitmap = 2;
    // Lets the event of the local answer arrive before the list is cleared, so what is recorded
    // later comes from the server's update alone.
    Frames(1);
    events.clear();
    EXPECT_EQ(game->levelIndex, 1);
    MatchGame::OnServerUpdateGame(u);
    Frames(1);
    // Three answers with bit 1 set give right, wrong, right, and two still open.
    EXPECT_EQ(game->GetResultArray("other"), (std::vector<int>{1, 2, 1, 0, 0}));
    // Question 0 keeps the local wrong answer although the bitmap says right; questions 1 to 3,
    // not yet answered here, are filled in from it, and question 4 stays open.
    EXPECT_EQ(game->GetResultArray(Uid()), (std::vector<int>{2, 1, 1, 1, 0}));
    EXPECT_EQ(game->poemResultDict[Uid()][0].useSeconds, 4.5f);
    EXPECT_EQ(game->levelIndex, 4);
    // The local index jumps from 1 to 4, so the forced sync must come before the change of
    // results, once each.
    EXPECT_EQ(events, (std::vector<int>{EventID::OnMatchPlayForceSync, EventID::OnPoemResultDataChanged}));

    u.game_id = "another game";
    // Would mark question 4 as answered if the update were applied, which gives the check
    // something to detect.
    u.player2_next_opt_index = 5;
    MatchGame::OnServerUpdateGame(u);
    EXPECT_EQ(game->GetResultArray("other")[4], 0) << "another game's update is dropped";
    // The callback holds a reference to the local events list, so it must be unregistered before
    // the test returns.
    VeyEventManager::Inst()->UnRegisterEvent(EventID::OnMatchPlayForceSync, onSync);
    VeyEventManager::Inst()->UnRegisterEvent(EventID::OnPoemResultDataChanged, onSync);
}

TEST_F(MatchClientTest, ARepeatedStartOfGameOpensNothingAndKeepsTheResults) {
    MatchGame* game = Started();
    game->OnLocalPoemResult(true, 1);
    ASSERT_TRUE(PumpLoaded());
    auto* play = manager->GetPanel(UIEnums::UIMatchPlayPanel);
    // The same game id and data again, as from a server that repeats itself; both the open panel
    // and the recorded answer must survive.
    MatchGame::ServerGameStart("g1", game->playersData, game->poem_data);
    Frames(2);
    EXPECT_EQ(manager->GetPanel(UIEnums::UIMatchPlayPanel), play);
    EXPECT_EQ(game->GetResultArray(Uid())[0], 1);
}

TEST_F(MatchClientTest, TheEndCountsUnansweredQuestionsRightUnlessMarked) {
    MatchGame* game = Started();
    Stats().level = 3;
    GCEndGame e;
    e.game_id = "g1";
    // The local player comes second in this message, so the client has to swap the two to keep
    // itself at index 0.
    e.player1_id = "other";
    e.player1_opt_bitmap = 0b11111;
    e.player1_game_score = 0;
    e.player2_id = Uid();
    // No question was answered locally, yet a clear bitmap counts all five as right, both in the
    // score and in the lifetime totals.
    e.player2_opt_bitmap = 0;
    e.player2_game_score = 500;
    e.player2_new_elo_score = 116;
    e.player2_new_level = 2;
    MatchGame::OnServerGameEnd(e);
    EXPECT_EQ(game->scoresData[0].uid, Uid());
    EXPECT_EQ(game->scoresData[0].GetCorrectCount(), 5);
    // The level from before the end is kept aside when the new one overwrites it, 3 against 2
    // here, since the result screen compares the two.
    EXPECT_EQ(game->beforeGameLevel, 3);
    EXPECT_EQ(Stats().level, 2);
    EXPECT_EQ(Stats().eloScore, 116);
    EXPECT_EQ(Stats().totalPoemPlay, 5);
    EXPECT_EQ(Stats().correctPoemPlay, 5);
    EXPECT_TRUE(game->IsGameEnd);
    EXPECT_TRUE(log.Contains("Player1结果：  错 错 错 错 错"));
    const std::vector<std::string> lines = {"Game End, Player1 Opt Bitmap: 31, Player2 OptBitMap: 0",
                                            "Player1结果：  错 错 错 错 错", "Player2结果：  对 对 对 对 对",
                                            "游戏结束"};
    // The log names the players in the order of the message, not local first, and the lines have
    // to come in this sequence.
    EXPECT_EQ(LinesAmong(log, lines), lines);
}

/// Win marks and the banner by the two scores and the level change.
TEST_F(MatchClientTest, ResultScreenMarksTheWinnerAndTheLevelUp) {
    struct Case {
        int own, other, before, after;
        bool ownMark, otherMark, banner;
    };
    // Marks follow the scores, with none on a tie; the banner follows the level. The last case
    // loses 200 to 300 but rises from 1 to 2, so it shows the opponent's mark and the banner
    // together.
    const Case cases[] = {{300, 200, 1, 1, true, false, false},
                          {200, 300, 1, 1, false, true, false},
                          {250, 250, 1, 1, false, false, false},
                          {200, 300, 1, 2, false, true, true}};
    for (const auto& c : cases) {
        MatchGame* game = Started();
        game->beforeGameLevel = c.before;
        game->scoresData = {MatchGamePlayerScore{Uid(), "我", c.own, 0, c.after, {1, 1, 2, 1, 1}},
                            MatchGamePlayerScore{"other", "他", c.other, 0, 1, {1, 2, 2, 1, 1}}};
        // Skips the server's message, so scores and the earlier level can be set freely for each
        // case.
        MatchGame::OnGameEnd(game->scoresData);
        ASSERT_TRUE(PumpLoaded());
        Frames(2);
        auto* end = Panel<UIMatchEndPanel>(UIEnums::UIMatchPlayEndPanel);
        ASSERT_NE(end, nullptr);
        ASSERT_EQ(end->mepcList.size(), 2u);
        EXPECT_EQ(end->mepcList[0]->winMonster->ActiveSelf(), c.ownMark) << c.own << "/" << c.other;
        EXPECT_EQ(end->mepcList[1]->winMonster->ActiveSelf(), c.otherMark) << c.own << "/" << c.other;
        EXPECT_EQ(end->R_Won->ActiveSelf(), c.banner);
        EXPECT_EQ(end->mepcList[0]->scoreText->text, "+" + std::to_string(c.own));
        EXPECT_EQ(end->mepcList[0]->levelText->text, std::to_string(c.after));
        EXPECT_EQ(end->R_Quit_CommonButton->mLabel->text, "返回");
        EXPECT_EQ(end->R_Continue_CommonButton->mLabel->text, "再来一局");
        // The sound goes with the banner and not with the score: the 300 to 200 win without a new
        // level expects the losing sound.
        EXPECT_EQ(Heard(c.banner ? "Audio/MatchWin" : "Audio/MatchLose") > 0, true);
        game->ExitGame();
        RunFor(0.5);
    }
}

TEST_F(MatchClientTest, TheCountdownCountsToZeroAndStays) {
    MatchGame::_ToMatching();
    ASSERT_TRUE(PumpLoaded());
    auto* ready = Panel<UIReadyPanel>(UIEnums::UIReadyPanel);
    ASSERT_NE(ready, nullptr);
    EXPECT_EQ(ready->R_Countdown_Text->text, "8");
    // Just past the eight seconds; the further wait shows that the text does not go below zero.
    RunFor(8.05);
    EXPECT_EQ(ready->R_Countdown_Text->text, "0");
    RunFor(3);
    EXPECT_EQ(ready->R_Countdown_Text->text, "0");
}

TEST_F(MatchClientTest, TheResultScreenLeadsOutAfterTheItemLackingDialogWasClosed) {
    // Taken before any match, as the level the music has to return to at the end.
    float normal = Music();
    ASSERT_GE(normal, 0);
    UIMatchEndPanel* end = AtTheResult();
    ASSERT_NE(end, nullptr);
    ASSERT_NE(Panel<UIMatchPlayPanel>(UIEnums::UIMatchPlayPanel), nullptr);
    ASSERT_NE(Music(), normal) << "the music plays at its match level";
    // Six short of the cost, so playing again opens the dialog instead of a match.
    GameModels::Inst()->itemsData->itemDict[ItemId::POWER] = MatchGame::MatchCost() - 6;

    // Play again without the energy for it, twice, closing the dialog with its cross each time.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(Press(end->R_Continue_CommonButton->gameObject())) << round;
        ASSERT_NE(Lacking(), nullptr) << round;
        ASSERT_TRUE(Press(Lacking()->R_Close_Button->gameObject())) << round;
        ASSERT_EQ(Lacking(), nullptr) << round;
        // The same panel object must still be open, neither closed nor made anew by the dialog's
        // coming and going.
        ASSERT_EQ(End(), end) << round;
    }
    ASSERT_TRUE(Press(end->R_Quit_CommonButton->gameObject()));
    RunFor(0.5);
    EXPECT_EQ(End(), nullptr) << "the result screen leads out";
    EXPECT_EQ(Panel<UIMatchPlayPanel>(UIEnums::UIMatchPlayPanel), nullptr);
    EXPECT_EQ(MatchGameNetClient::Inst()->Socket(), nullptr) << "the match connection is let go";
    EXPECT_EQ(MatchGame::Inst(), nullptr);
    EXPECT_EQ(Music(), normal) << "the music is back at its normal level";
    EXPECT_EQ(Power(), MatchGame::MatchCost() - 6) << "nothing was paid";
}

TEST_F(MatchClientTest, LackingEnergyOpensTheItemLackingDialog) {
    // Spends everything held, so the start is refused before a controller is made.
    GameModels::Inst()->itemsData->UseItem(ItemId::POWER, Power());
    MatchGame::BeginGame();
    ASSERT_TRUE(PumpLoaded());
    EXPECT_NE(manager->GetPanel(UIEnums::UILowPropertyMsgPanel), nullptr);
    EXPECT_EQ(MatchGame::Inst(), nullptr);
}

}  // namespace

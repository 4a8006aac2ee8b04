// Synthesises the game's sound clips (mono, 22050 Hz, 16-bit WAV) into a folder, by default assets/Audio.
// Everything is made from sine partials and seeded noise, so the clips are ours and the output is the same
// on every run. Build and run:
//   cmake --build --preset default --target synth_sounds && build/default/synth_sounds assets/Audio
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<double>;

/// Deterministic noise in -1..1.
struct Noise {
    uint32_t state = 0x1234567u;
    double Next() {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / double(1 << 24) * 2.0 - 1.0;
    }
};

double MidiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}
int Samples(double seconds) {
    return static_cast<int>(std::lround(seconds * kRate));
}

/// Adds into buf at index start (wrapping round when wrap is set, for seamless loops).
void Mix(Buffer& buf, const Buffer& part, int start, double gain, bool wrap = false) {
    for (size_t i = 0; i < part.size(); ++i) {
        long j = start + static_cast<long>(i);
        if (wrap)
            j %= static_cast<long>(buf.size());
        else if (j >= static_cast<long>(buf.size()))
            break;
        buf[j] += part[i] * gain;
    }
}

/// A plucked zither string: decaying harmonic partials (the high ones die first), a slight upward bend at
/// the attack as when the string is pressed, an optional late vibrato, and a short pick noise.
Buffer Pluck(double note, double seconds, double brightness = 1.0, double vibrato = 0.0, uint32_t seed = 1) {
    Buffer out(Samples(seconds));
    double f0 = MidiHz(note);
    Noise noise{seed * 2654435761u};
    double phase[10] = {};
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        double bend = -0.35 * std::exp(-t / 0.035);  // semitones, settling to pitch
        double vib = vibrato * std::min(1.0, std::max(0.0, (t - 0.25) / 0.3)) * std::sin(2 * kPi * 5.2 * t);
        double f = f0 * std::pow(2.0, (bend + vib) / 12.0);
        double s = 0;
        for (int k = 1; k <= 9; ++k) {
            double fk = f * k * (1.0 + 0.0004 * k * k);  // a little stiffness stretches the partials
            if (fk > kRate * 0.45) break;
            phase[k] += 2 * kPi * fk / kRate;
            double amp = std::pow(double(k), -1.1) * (k == 2 ? 0.9 : 1.0) * std::pow(brightness, k - 1);
            double decay = 1.6 / (1.0 + 0.55 * (k - 1)) * (330.0 / std::max(110.0, f0)) * 0.9 + 0.12;
            s += amp * std::exp(-t / decay) * std::sin(phase[k]);
        }
        double attack = std::min(1.0, t / 0.004);
        double pick = noise.Next() * std::exp(-t / 0.006) * 0.25;
        out[i] = (s * attack + pick) * 0.5;
    }
    double fade = std::min<size_t>(out.size(), Samples(std::min(0.15, seconds * 0.3)));
    for (size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= double(i) / fade;
    return out;
}

/// A bell-like chime partial set (inharmonic), for the right-answer sound.
Buffer Bell(double note, double seconds) {
    Buffer out(Samples(seconds));
    const double ratios[] = {1.0, 2.0, 2.76, 4.07, 5.4};
    const double amps[] = {1.0, 0.5, 0.35, 0.2, 0.1};
    double f0 = MidiHz(note);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate, s = 0;
        for (int k = 0; k < 5; ++k)
            s += amps[k] * std::exp(-t * (2.2 + 2.5 * k)) * std::sin(2 * kPi * f0 * ratios[k] * t);
        out[i] = s * std::min(1.0, t / 0.002) * 0.45;
    }
    return out;
}

/// One-pole low-pass in place.
void LowPass(Buffer& b, double cutoff) {
    double a = 1.0 - std::exp(-2 * kPi * cutoff / kRate), y = 0;
    for (double& x : b) x = y += a * (x - y);
}

/// The same for a loop: the filter runs round twice so its start follows on from its end.
void LowPassLoop(Buffer& b, double cutoff) {
    double a = 1.0 - std::exp(-2 * kPi * cutoff / kRate), y = 0;
    for (double x : b) y += a * (x - y);
    for (double& x : b) x = y += a * (x - y);
}

/// Fades both ends and scales to the given peak.
void Finish(Buffer& b, double peak, double fadeIn = 0.002, double fadeOut = 0.02) {
    int in = std::min<int>(b.size(), Samples(fadeIn)), out = std::min<int>(b.size(), Samples(fadeOut));
    for (int i = 0; i < in; ++i) b[i] *= double(i) / in;
    for (int i = 0; i < out; ++i) b[b.size() - 1 - i] *= double(i) / out;
    double m = 1e-9;
    for (double x : b) m = std::max(m, std::abs(x));
    for (double& x : b) x *= peak / m;
}

/// A short tap: a filtered noise burst over a quickly decaying tone.
Buffer Tap(double hz, double drop, double seconds) {
    Buffer out(Samples(seconds));
    Noise noise{77};
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        phase += 2 * kPi * hz * (1.0 - drop * t / seconds) / kRate;
        out[i] = std::sin(phase) * std::exp(-t / 0.012) + noise.Next() * 0.35 * std::exp(-t / 0.003);
    }
    LowPass(out, 5000);
    return out;
}

Buffer ClickSound() {
    Buffer b = Tap(1900, 0.2, 0.06);
    Finish(b, 0.6);
    return b;
}

Buffer ClickBackSound() {
    Buffer b = Tap(1150, 0.35, 0.07);
    Finish(b, 0.6);
    return b;
}

Buffer PopUpSound() {
    Buffer b(Samples(0.16));
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / kRate;
        phase += 2 * kPi * (420 + 520 * std::min(1.0, t / 0.07)) / kRate;
        b[i] = std::sin(phase) * std::exp(-t / 0.045) * std::min(1.0, t / 0.004);
    }
    Finish(b, 0.55);
    return b;
}

Buffer MessagePanelOpenSound() {
    Buffer b(Samples(0.6));
    Mix(b, Pluck(79, 0.6, 0.7, 0, 3), 0, 0.8);              // G5
    Mix(b, Pluck(86, 0.5, 0.7, 0, 4), Samples(0.09), 0.7);  // D6
    Finish(b, 0.6);
    return b;
}

Buffer PoemSelectSound() {
    Buffer b = Pluck(86, 0.35, 0.75, 0, 5);  // D6
    Finish(b, 0.55);
    return b;
}

Buffer RankEndSound() {  // a right answer
    Buffer b(Samples(0.9));
    Mix(b, Bell(88, 0.9), 0, 0.8);               // E6
    Mix(b, Bell(93, 0.78), Samples(0.12), 0.9);  // A6
    Finish(b, 0.7);
    return b;
}

Buffer SoloLoseSound() {  // a wrong answer: two soft low buzzes
    Buffer b(Samples(0.5));
    for (int n = 0; n < 2; ++n) {
        int start = Samples(n * 0.22);
        double phase = 0;
        for (int i = 0; i < Samples(0.2); ++i) {
            double t = double(i) / kRate;
            phase += 2 * kPi * (n ? 130.0 : 146.8) / kRate;
            double s = 0;
            for (int k = 1; k <= 9; k += 2) s += std::sin(phase * k) / k;  // square-ish
            double env = std::min(1.0, t / 0.01) * std::min(1.0, (0.2 - t) / 0.04);
            if (start + i < static_cast<int>(b.size())) b[start + i] += s * env;
        }
    }
    LowPass(b, 1400);
    Finish(b, 0.35);  // dense, so kept lower to sound as loud as the others
    return b;
}

Buffer MatchWinSound() {  // a rising pentatonic flourish ending on a chord
    Buffer b(Samples(1.9));
    const double run[] = {72, 74, 76, 79, 81, 84};  // C5 D5 E5 G5 A5 C6
    for (int i = 0; i < 6; ++i) Mix(b, Pluck(run[i], 0.7, 0.8, 0, 10 + i), Samples(i * 0.09), 0.7);
    for (double n : {72.0, 76.0, 79.0, 84.0}) Mix(b, Pluck(n, 1.35, 0.85, 0.08, 20), Samples(0.6), 0.45);
    Mix(b, Bell(96, 1.2), Samples(0.6), 0.35);
    Finish(b, 0.75, 0.002, 0.15);
    return b;
}

Buffer MatchLoseSound() {  // a falling phrase whose last note sags
    Buffer b(Samples(1.6));
    const double fall[] = {69, 67, 64, 62};  // A4 G4 E4 D4
    for (int i = 0; i < 4; ++i)
        Mix(b, Pluck(fall[i], i == 3 ? 1.1 : 0.5, 0.6, i == 3 ? 0.15 : 0, 30 + i), Samples(i * 0.18), 0.7);
    LowPass(b, 3000);
    Finish(b, 0.6, 0.002, 0.2);
    return b;
}

/// A gentle looping tune on the D pentatonic scale: a plucked melody over a soft bass, with a short
/// glissando into the top of the loop. Notes that ring past the end wrap round, so the loop is seamless.
Buffer BackgroundMusic() {
    constexpr double kEighth = 60.0 / 80.0 / 2.0;  // 80 beats a minute
    constexpr int kBars = 8;
    Buffer b(Samples(kBars * 8 * kEighth));
    struct Note {
        double pitch;
        int length;  // eighths; 0 pitch is a rest
    };
    const Note melody[] = {
        {69, 2}, {71, 1}, {69, 1}, {66, 2}, {64, 2}, {62, 3}, {64, 1}, {66, 4}, {69, 2}, {74, 2},
        {71, 2}, {69, 2}, {66, 3}, {64, 1}, {62, 4}, {71, 2}, {69, 1}, {71, 1}, {74, 2}, {76, 2},
        {74, 3}, {71, 1}, {69, 4}, {66, 2}, {69, 2}, {64, 2}, {66, 1}, {64, 1}, {62, 6}, {0, 2},
    };
    int at = 0;
    uint32_t seed = 100;
    for (const Note& n : melody) {
        double len = n.length * kEighth;
        if (n.pitch > 0)
            Mix(b, Pluck(n.pitch, std::max(1.8, len + 1.2), 0.72, n.length >= 4 ? 0.12 : 0.0, seed++),
                Samples(at * kEighth), 0.55, true);
        at += n.length;
    }
    const double bass[kBars] = {50, 45, 47, 42, 47, 50, 45, 50};  // D3 A2 B2 F#2 B2 D3 A2 D3
    for (int bar = 0; bar < kBars; ++bar) {
        Mix(b, Pluck(bass[bar], 3.4, 0.55, 0, seed++), Samples(bar * 8 * kEighth), 0.5, true);
        Mix(b, Pluck(bass[bar] + 7, 2.2, 0.55, 0, seed++), Samples((bar * 8 + 4) * kEighth), 0.3, true);
    }
    const double gliss[] = {57, 59, 62, 64, 66, 69};  // A3 B3 D4 E4 F#4 A4, the last eighth before the top
    for (int i = 0; i < 6; ++i)
        Mix(b, Pluck(gliss[i], 0.6, 0.7, 0, seed++), Samples((kBars * 8 - 1) * kEighth + i * 0.055), 0.25,
            true);

    // A little room: two feedback echoes run round the loop a few times so the tail wraps too.
    Buffer wet(b.size());
    for (auto [delay, feedback] : {std::pair{Samples(0.113), 0.45}, std::pair{Samples(0.167), 0.4}}) {
        Buffer line(b.size());
        for (int pass = 0; pass < 4; ++pass)
            for (size_t i = 0; i < b.size(); ++i)
                line[i] = b[i] + feedback * line[(i + b.size() - delay) % b.size()];
        for (size_t i = 0; i < b.size(); ++i) wet[i] += line[i];
    }
    LowPassLoop(wet, 2500);
    for (size_t i = 0; i < b.size(); ++i) b[i] += 0.12 * wet[i];
    double m = 1e-9;
    for (double x : b) m = std::max(m, std::abs(x));
    for (double& x : b) x *= 0.55 / m;
    return b;
}

bool WriteWav(const std::filesystem::path& path, const Buffer& b) {
    std::vector<int16_t> pcm(b.size());
    for (size_t i = 0; i < b.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(b[i], -1.0, 1.0) * 32767.0));
    auto le32 = [](std::ofstream& o, uint32_t v) {
        for (int i = 0; i < 4; ++i) o.put(char((v >> (8 * i)) & 0xFF));
    };
    auto le16 = [](std::ofstream& o, uint16_t v) {
        o.put(char(v & 0xFF));
        o.put(char(v >> 8));
    };
    std::ofstream o(path, std::ios::binary);
    uint32_t data = static_cast<uint32_t>(pcm.size() * 2);
    o.write("RIFF", 4);
    le32(o, 36 + data);
    o.write("WAVE", 4);
    o.write("fmt ", 4);
    le32(o, 16);
    le16(o, 1);
    le16(o, 1);
    le32(o, kRate);
    le32(o, kRate * 2);
    le16(o, 2);
    le16(o, 16);
    o.write("data", 4);
    le32(o, data);
    for (int16_t s : pcm) le16(o, static_cast<uint16_t>(s));
    return static_cast<bool>(o);
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path dir = argc > 1 ? argv[1] : "assets/Audio";
    std::filesystem::create_directories(dir);
    struct Clip {
        const char* name;
        Buffer (*make)();
    };
    // Named after the effects the game plays, plus the background tune.
    const Clip clips[] = {
        {"MessagePanelOpen", MessagePanelOpenSound},
        {"ClickBack", ClickBackSound},
        {"Click", ClickSound},
        {"MatchLose", MatchLoseSound},
        {"MatchWin", MatchWinSound},
        {"PopUp", PopUpSound},
        {"RankEnd", RankEndSound},
        {"SoloLose", SoloLoseSound},
        {"PoemSelect", PoemSelectSound},
        {"BackgroundMusic", BackgroundMusic},
    };
    for (const Clip& c : clips) {
        auto path = dir / (std::string(c.name) + ".wav");
        Buffer b = c.make();
        if (!WriteWav(path, b)) {
            std::fprintf(stderr, "synth_sounds: cannot write %s\n", path.string().c_str());
            return 1;
        }
        std::printf("%-40s %6.2f s\n", path.string().c_str(), double(b.size()) / kRate);
    }
    return 0;
}

// Draws the item icons the item table names (Icon/power, Icon/refresh, Icon/life) as 128x128 RGBA PNG files
// into a folder, by default assets/Icon. Shapes are filled with 4x4 samples per pixel, so edges are smooth
// and the output is the same on every run. Build and run:
//   cmake --build --preset default --target draw_icons && build/default/draw_icons assets/Icon
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 128;
constexpr int kSamples = 4;
constexpr double kPi = 3.14159265358979323846;

struct Rgba {
    double r, g, b, a;
};

Rgba Hex(uint32_t rgb, double a = 1) {
    return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, a};
}

/// A straight-alpha canvas; layers are painted over one another.
struct Canvas {
    std::vector<Rgba> px = std::vector<Rgba>(kSize * kSize, Rgba{0, 0, 0, 0});

    /// Paints the colour where `inside(x, y)` holds (coordinates 0..128, y down), weighted by coverage.
    void Fill(const std::function<bool(double, double)>& inside, Rgba c) {
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                int hits = 0;
                for (int sy = 0; sy < kSamples; ++sy)
                    for (int sx = 0; sx < kSamples; ++sx)
                        hits += inside(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples);
                if (!hits) continue;
                double a = c.a * hits / double(kSamples * kSamples);
                Rgba& d = px[y * kSize + x];
                double out = a + d.a * (1 - a);
                if (out <= 0) continue;
                d.r = (c.r * a + d.r * d.a * (1 - a)) / out;
                d.g = (c.g * a + d.g * d.a * (1 - a)) / out;
                d.b = (c.b * a + d.b * d.a * (1 - a)) / out;
                d.a = out;
            }
    }
};

using Poly = std::vector<std::array<double, 2>>;

bool InPolygon(const Poly& p, double x, double y) {
    bool in = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        if ((p[i][1] > y) != (p[j][1] > y) &&
            x < (p[j][0] - p[i][0]) * (y - p[i][1]) / (p[j][1] - p[i][1]) + p[i][0])
            in = !in;
    }
    return in;
}

/// The polygon grown outward by about `d` units (each vertex pushed away from the centroid).
Poly Grow(const Poly& p, double d) {
    double cx = 0, cy = 0;
    for (auto& v : p) cx += v[0], cy += v[1];
    cx /= p.size();
    cy /= p.size();
    Poly out;
    for (auto& v : p) {
        double dx = v[0] - cx, dy = v[1] - cy, len = std::hypot(dx, dy);
        out.push_back({v[0] + dx / len * d, v[1] + dy / len * d});
    }
    return out;
}

bool InHeart(double x, double y, double scale) {
    // The classic implicit heart (x^2 + y^2 - 1)^3 - x^2 y^3 <= 0, centred and scaled.
    double u = (x - 64) / scale, v = -(y - 68) / scale;
    double k = u * u + v * v - 1;
    return k * k * k - u * u * v * v * v <= 0;
}

/// A soft round backing shared by the three icons: a pale disc with a darker rim.
void Badge(Canvas& c, Rgba rim, Rgba face) {
    c.Fill([](double x, double y) { return std::hypot(x - 64, y - 64) <= 60; }, rim);
    c.Fill([](double x, double y) { return std::hypot(x - 64, y - 64) <= 54; }, face);
    c.Fill([](double x,
              double y) { return std::hypot(x - 58, y - 56) <= 44 && std::hypot(x - 64, y - 64) <= 54; },
           Hex(0xFFFFFF, 0.18));
}

Canvas Power() {
    Canvas c;
    Badge(c, Hex(0xB9772A), Hex(0xFBE7B8));
    Poly bolt = {{72, 14}, {34, 72}, {60, 72}, {50, 114}, {94, 52}, {67, 52}, {80, 14}};
    c.Fill([&](double x, double y) { return InPolygon(Grow(bolt, 5), x, y); }, Hex(0x7A4A1C));
    c.Fill([&](double x, double y) { return InPolygon(bolt, x, y); }, Hex(0xF0A53A));
    Poly shine = {{71, 22}, {45, 64}, {53, 64}, {74, 28}};
    c.Fill([&](double x, double y) { return InPolygon(shine, x, y); }, Hex(0xFFE08A, 0.9));
    return c;
}

Canvas Refresh() {
    Canvas c;
    Badge(c, Hex(0x2F6F63), Hex(0xDCEFE6));
    auto ring = [](double x, double y, double from, double to) {
        double r = std::hypot(x - 64, y - 64);
        if (r < 26 || r > 40) return false;
        double a = std::atan2(y - 64, x - 64) * 180 / kPi;  // -180..180, 0 = right, y down
        if (a < 0) a += 360;
        return a >= from && a <= to;
    };
    // Two arcs, each ending in an arrow head, turning clockwise.
    Rgba jade = Hex(0x3E8E7E);
    c.Fill([&](double x, double y) { return ring(x, y, 200, 340); }, jade);
    c.Fill([&](double x, double y) { return ring(x, y, 20, 160); }, jade);
    auto head = [](double angle) {
        double a = angle * kPi / 180, cx = 64 + 33 * std::cos(a), cy = 64 + 33 * std::sin(a);
        double tx = -std::sin(a), ty = std::cos(a);  // clockwise tangent
        double nx = std::cos(a), ny = std::sin(a);
        return Poly{{cx + nx * 17, cy + ny * 17}, {cx + tx * 20, cy + ty * 20}, {cx - nx * 17, cy - ny * 17}};
    };
    Poly h1 = head(340), h2 = head(160);
    c.Fill([&](double x, double y) { return InPolygon(h1, x, y) || InPolygon(h2, x, y); }, jade);
    return c;
}

Canvas Life() {
    Canvas c;
    Badge(c, Hex(0x9E2F22), Hex(0xF9DDD4));
    c.Fill([](double x, double y) { return InHeart(x, y, 40); }, Hex(0x7E2419));
    c.Fill([](double x, double y) { return InHeart(x, y, 35); }, Hex(0xD2473A));
    c.Fill([](double x, double y) { return std::hypot(x - 48, y - 52) <= 8; }, Hex(0xFFFFFF, 0.55));
    return c;
}

uint32_t Crc(const uint8_t* data, size_t n, uint32_t crc = 0xFFFFFFFFu) {
    for (size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc;
}

void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 3; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    Put32(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    Put32(out, Crc(body.data(), body.size()) ^ 0xFFFFFFFFu);
}

/// A PNG of the canvas: 8-bit RGBA, rows unfiltered, the image data in stored (uncompressed) deflate blocks.
std::vector<uint8_t> EncodePng(const Canvas& c) {
    std::vector<uint8_t> raw;
    for (int y = 0; y < kSize; ++y) {
        raw.push_back(0);
        for (int x = 0; x < kSize; ++x) {
            const Rgba& p = c.px[y * kSize + x];
            for (double v : {p.r, p.g, p.b, p.a})
                raw.push_back(uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)));
        }
    }
    std::vector<uint8_t> z = {0x78, 0x01};
    for (size_t at = 0; at < raw.size();) {
        size_t n = std::min<size_t>(65535, raw.size() - at);
        z.push_back(at + n == raw.size() ? 1 : 0);
        z.push_back(uint8_t(n));
        z.push_back(uint8_t(n >> 8));
        z.push_back(uint8_t(~n));
        z.push_back(uint8_t(~n >> 8));
        z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
        at += n;
    }
    uint32_t s1 = 1, s2 = 0;
    for (uint8_t v : raw) {
        s1 = (s1 + v) % 65521;
        s2 = (s2 + s1) % 65521;
    }
    Put32(z, (s2 << 16) | s1);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    Put32(header, kSize);
    Put32(header, kSize);
    header.insert(header.end(), {8, 6, 0, 0, 0});
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    return png;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path dir = argc > 1 ? argv[1] : "assets/Icon";
    std::filesystem::create_directories(dir);
    struct Icon {
        const char* name;
        Canvas (*draw)();
    };
    for (Icon icon : {Icon{"power", Power}, Icon{"refresh", Refresh}, Icon{"life", Life}}) {
        auto png = EncodePng(icon.draw());
        auto path = dir / (std::string(icon.name) + ".png");
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        if (!out) {
            std::fprintf(stderr, "draw_icons: cannot write %s\n", path.string().c_str());
            return 1;
        }
        std::printf("draw_icons: %s (%zu bytes)\n", path.string().c_str(), png.size());
    }
    return 0;
}

// Draws the rank screens' pictures under an asset folder (by default assets): the twelve head pictures of
// the leaderboards in HeadIcon/ (256x256 PNG, round with transparent corners: ink-and-paper portraits of
// poets and scholars, each with its own background colour, robe, hair or hat and expression), and the white
// star and refresh arrows in Sprites/UI/ that the screens tint. Every shape is a signed distance with one
// pixel of smoothing, so the output is the same on every run. Build and run:
//   cmake --build --preset default --target draw_rank_art && build/default/draw_rank_art assets
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Width and height of every picture in pixels. The drawing functions use plain pixel offsets from
// the centre, so another size would move the shapes but not scale them.
constexpr int kSize = 256;
constexpr double kPi = 3.14159265358979323846;

struct Rgb {
    double r, g, b;
};

// Unpacks 0xRRGGBB into channels from 0 to 1: 0xFFF8EA gives 1.0, 248/255 (about 0.97) and 234/255
// (about 0.92).
Rgb Hex(uint32_t v) {
    return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
}
// Linear mix per channel: t = 0 gives a, t = 1 gives b.
Rgb Mixed(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

/// Straight-alpha canvas of doubles.
struct Canvas {
    // One plane per channel, row by row, with pixel (x, y) at y * kSize + x. All values start at
    // zero, so a new canvas is fully transparent.
    std::vector<double> r, g, b, a;
    Canvas() : r(kSize * kSize), g(kSize * kSize), b(kSize * kSize), a(kSize * kSize) {}

    /// Paints a colour over every pixel by the coverage a shape gives it (distance < 0 inside).
    template <class Shape>
    void Fill(const Shape& shape, Rgb c, double alpha = 1.0) {
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // Samples the shape at the pixel's centre.
                double d = shape(x + 0.5, y + 0.5);
                // Turns distance into coverage over a one-pixel ramp: -0.5 or less is full, 0 is
                // half and 0.5 or more is none.
                double cover = std::clamp(0.5 - d, 0.0, 1.0) * alpha;
                if (cover <= 0) continue;
                int i = y * kSize + x;
                // Source-over blending. The colour is divided by the new alpha because it is
                // stored unmultiplied: half coverage on an empty pixel gives alpha 0.5 with the
                // pure source colour, so edges don't darken.
                double outA = cover + a[i] * (1 - cover);
                auto blend = [&](double dst, double src) {
                    return outA > 0 ? (src * cover + dst * a[i] * (1 - cover)) / outA : 0;
                };
                r[i] = blend(r[i], c.r);
                g[i] = blend(g[i], c.g);
                b[i] = blend(b[i], c.b);
                a[i] = outA;
            }
    }
    /// Keeps only what lies inside a shape (coverage multiplies alpha).
    template <class Shape>
    void Clip(const Shape& shape) {
        // Touches alpha only; the colours under the cut stay as they were.
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                a[y * kSize + x] *= std::clamp(0.5 - shape(x + 0.5, y + 0.5), 0.0, 1.0);
    }
};

// Signed distances (pixels; negative inside).
auto Circle(double cx, double cy, double rad) {
    return [=](double x, double y) { return std::hypot(x - cx, y - cy) - rad; };
}
// An approximate distance: k is 1 on the outline, and the excess is scaled by the shorter radius.
// It is exact for equal radii and too small along the longer axis: with radii 54 and 30, one pixel
// outside the long end gives about 0.56.
auto Ellipse(double cx, double cy, double rx, double ry) {
    return [=](double x, double y) {
        double k = std::hypot((x - cx) / rx, (y - cy) / ry);
        return (k - 1) * std::min(rx, ry);
    };
}
// hw and hh are half sizes that already include the rounding. With hw 34, hh 22 and round 12, the
// middle of the right edge gives qx = 12 and qy = -10, so the result is 12 + 0 - 12 = 0, right on
// the outline.
auto Box(double cx, double cy, double hw, double hh, double round) {
    return [=](double x, double y) {
        double qx = std::abs(x - cx) - hw + round, qy = std::abs(y - cy) - hh + round;
        return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - round;
    };
}
/// A stroke from (ax, ay) to (bx, by) with round ends.
auto Segment(double ax, double ay, double bx, double by, double width) {
    return [=](double x, double y) {
        double px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
        // Position of the nearest point along the stroke, clamped to its ends, which is what
        // rounds them. The two ends must differ, or this divides by zero.
        double t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        return std::hypot(px - dx * t, py - dy * t) - width / 2;
    };
}
/// A stroke along a circle from angle a0 to a1 (radians, y down, 0 to the right).
auto Arc(double cx, double cy, double rad, double a0, double a1, double width) {
    return [=](double x, double y) {
        // atan2 answers from -pi to pi, so the angle is raised by full turns until it reaches a0.
        // For an arc from 1.15 pi to 1.85 pi, a point straight above the centre comes in as -0.5
        // pi and becomes 1.5 pi, inside the range.
        double ang = std::atan2(y - cy, x - cx);
        while (ang < a0) ang += 2 * kPi;
        if (ang <= a1) return std::abs(std::hypot(x - cx, y - cy) - rad) - width / 2;
        // Beyond the arc's angles the nearer end point counts, giving round ends.
        double ex0 = cx + rad * std::cos(a0), ey0 = cy + rad * std::sin(a0);
        double ex1 = cx + rad * std::cos(a1), ey1 = cy + rad * std::sin(a1);
        return std::min(std::hypot(x - ex0, y - ey0), std::hypot(x - ex1, y - ey1)) - width / 2;
    };
}
/// A filled triangle.
auto Triangle(double x0, double y0, double x1, double y1, double x2, double y2) {
    return [=](double x, double y) {
        // Signed distance to the endless line through an edge; which side is positive depends on
        // the winding. The corners must differ, since a zero-length edge would divide by zero.
        auto edge = [&](double ax, double ay, double bx, double by) {
            double dx = bx - ax, dy = by - ay, len = std::hypot(dx, dy);
            return ((x - ax) * dy - (y - ay) * dx) / len;
        };
        double e0 = edge(x0, y0, x1, y1), e1 = edge(x1, y1, x2, y2), e2 = edge(x2, y2, x0, y0);
        // Wound either way: inside when all edges agree.
        double inside = std::max({e0, e1, e2});
        // For corners (0,0), (4,0), (0,4) and the point (1,1), the edges give -1, -1.41 and -1.
        // The largest is -1 and the negated smallest is 1.41, so the result is -1: one pixel
        // inside. Reversing the winding swaps the two values and leaves the result alone.
        double outside = -std::min({e0, e1, e2});
        return std::min(inside, outside);
    };
}
// A point is inside when either shape contains it, so the smaller distance wins.
template <class A, class B>
auto Union(A a, B b) {
    return [=](double x, double y) { return std::min(a(x, y), b(x, y)); };
}
// Negating b turns it inside out, and the maximum then asks for a point inside a and outside b.
template <class A, class B>
auto Minus(A a, B b) {
    return [=](double x, double y) { return std::max(a(x, y), -b(x, y)); };
}

enum class Hair { ScholarCap, TopBun, TwinBuns, LongHair, BambooHat, RibbonKnot };
enum class Eyes { Dots, Smiling, Wink };

// Colours are 0xRRGGBB. The accent goes to details of the hair or headwear and has no effect with
// BambooHat, whose colours are fixed.
struct Portrait {
    uint32_t background, robe, accent;
    Hair hair;
    Eyes eyes;
    bool beard;
};

const Rgb kInk = Hex(0x2E2622);
const Rgb kPaper = Hex(0xFFF8EA);
const Rgb kSkin = Hex(0xF7DEC6);
const Rgb kBlush = Hex(0xEE9C8C);

// (fx, fy) is the centre of the face and y grows downwards, so fy - 86 lies above the head. Within
// each case later fills cover earlier ones, which puts accents on top of the ink.
void DrawHair(Canvas& c, const Portrait& p, double fx, double fy) {
    Rgb accent = Hex(p.accent);
    switch (p.hair) {
        case Hair::ScholarCap:
            c.Fill(Union(Ellipse(fx, fy - 36, 54, 30), Box(fx, fy - 56, 34, 22, 12)), kInk);
            c.Fill(Segment(fx - 86, fy - 40, fx - 40, fy - 44, 9), kInk);
            c.Fill(Segment(fx + 40, fy - 44, fx + 86, fy - 40, 9), kInk);
            c.Fill(Box(fx, fy - 40, 36, 3, 1.5), accent, 0.9);
            break;
        case Hair::TopBun:
            c.Fill(Circle(fx, fy - 86, 24), kInk);
            // Cutting a lower ellipse out of the hair leaves a crescent. On the centre line the
            // hair spans fy - 70 to fy + 10 and the cut starts at fy - 30, so ink remains from fy
            // - 70 to fy - 30 and the face shows below.
            c.Fill(Minus(Ellipse(fx, fy - 30, 56, 40), Ellipse(fx, fy + 4, 48, 34)), kInk);
            c.Fill(Segment(fx - 40, fy - 96, fx + 38, fy - 78, 6), accent);
            c.Fill(Circle(fx + 40, fy - 77, 6), accent);
            break;
        case Hair::TwinBuns:
            c.Fill(Circle(fx - 46, fy - 62, 22), kInk);
            c.Fill(Circle(fx + 46, fy - 62, 22), kInk);
            c.Fill(Minus(Ellipse(fx, fy - 26, 56, 42), Ellipse(fx, fy + 10, 50, 36)), kInk);
            c.Fill(Circle(fx - 46, fy - 62, 8), accent);
            c.Fill(Circle(fx + 46, fy - 62, 8), accent);
            break;
        case Hair::LongHair:
            // The opening is narrower than the outer shape, 44 against 62 to each side in the
            // lower part, which leaves an 18 pixel strand down both sides of the face.
            c.Fill(Minus(Union(Ellipse(fx, fy - 14, 62, 62), Box(fx, fy + 40, 62, 44, 20)),
                         Union(Ellipse(fx, fy + 14, 46, 44), Box(fx, fy + 70, 44, 50, 4))),
                   kInk);
            c.Fill(Circle(fx + 44, fy - 44, 9), accent);
            c.Fill(Circle(fx + 54, fy - 36, 6), accent, 0.85);
            break;
        case Hair::BambooHat:
            c.Fill(Minus(Ellipse(fx, fy - 20, 54, 36), Ellipse(fx, fy + 12, 48, 34)), kInk);
            // Painted after the hair so that the hat hides its top; the strokes and the brim then
            // go over the hat.
            c.Fill(Triangle(fx - 104, fy - 34, fx + 104, fy - 34, fx, fy - 104), Hex(0xC9A86A));
            c.Fill(Segment(fx - 60, fy - 50, fx, fy - 100, 3), Hex(0x9C7F48), 0.8);
            c.Fill(Segment(fx + 60, fy - 50, fx, fy - 100, 3), Hex(0x9C7F48), 0.8);
            c.Fill(Box(fx, fy - 36, 100, 4, 2), Hex(0x9C7F48));
            break;
        case Hair::RibbonKnot:
            c.Fill(Circle(fx, fy - 82, 18), kInk);
            c.Fill(Minus(Ellipse(fx, fy - 28, 56, 40), Ellipse(fx, fy + 6, 48, 34)), kInk);
            c.Fill(Triangle(fx + 6, fy - 86, fx + 44, fy - 104, fx + 40, fy - 72), accent);
            // The mirror image of the triangle before it, hence wound the other way, which
            // Triangle accepts.
            c.Fill(Triangle(fx - 6, fy - 86, fx - 44, fy - 104, fx - 40, fy - 72), accent);
            c.Fill(Circle(fx, fy - 86, 7), accent);
            break;
    }
}

// Goes from back to front: the neck reaches up to fy + 32 and the head, filled next, covers it
// down to fy + 56 on the centre line.
void DrawFace(Canvas& c, const Portrait& p, double fx, double fy) {
    c.Fill(Box(fx, fy + 52, 16, 20, 6), Mixed(kSkin, Hex(0xD9B99B), 0.35));  // neck
    c.Fill(Ellipse(fx, fy, 50, 56), kSkin);
    c.Fill(Ellipse(fx - 50, fy + 4, 8, 12), kSkin);  // ears
    c.Fill(Ellipse(fx + 50, fy + 4, 8, 12), kSkin);
    double ey = fy + 4;
    switch (p.eyes) {
        case Eyes::Dots:
            c.Fill(Ellipse(fx - 19, ey, 5, 7), kInk);
            c.Fill(Ellipse(fx + 19, ey, 5, 7), kInk);
            // Both highlights sit 2 pixels to the right of their eye's centre instead of mirroring
            // each other, so the light seems to come from one side.
            c.Fill(Circle(fx - 17, ey - 3, 1.8), kPaper);
            c.Fill(Circle(fx + 21, ey - 3, 1.8), kPaper);
            break;
        case Eyes::Smiling:
            // With y down, 1.5 pi points up, so these angles pick the top of the circle and the
            // eye becomes an upward bow.
            c.Fill(Arc(fx - 19, ey + 4, 8, kPi * 1.15, kPi * 1.85, 4), kInk);
            c.Fill(Arc(fx + 19, ey + 4, 8, kPi * 1.15, kPi * 1.85, 4), kInk);
            break;
        case Eyes::Wink:
            c.Fill(Ellipse(fx - 19, ey, 5, 7), kInk);
            c.Fill(Circle(fx - 17, ey - 3, 1.8), kPaper);
            c.Fill(Arc(fx + 19, ey + 4, 8, kPi * 1.15, kPi * 1.85, 4), kInk);
            break;
    }
    c.Fill(Segment(fx - 28, ey - 17, fx - 11, ey - 19, 3.5), kInk, 0.8);  // brows
    c.Fill(Segment(fx + 11, ey - 19, fx + 28, ey - 17, 3.5), kInk, 0.8);
    c.Fill(Ellipse(fx - 30, fy + 22, 9, 5.5), kBlush, 0.55);
    c.Fill(Ellipse(fx + 30, fy + 22, 9, 5.5), kBlush, 0.55);
    // A beard replaces the red mouth. The curve above it bottoms out at fy + 34, just over the
    // beard's top edge at fy + 38.
    if (p.beard) {
        c.Fill(Triangle(fx - 14, fy + 38, fx + 14, fy + 38, fx, fy + 66), kInk);
        c.Fill(Arc(fx, fy + 20, 14, kPi * 0.2, kPi * 0.8, 4), kInk);  // moustache curve above
    } else {
        // These angles lie around 0.5 pi, the lowest point of the circle, so the ends turn up into
        // a smile.
        c.Fill(Arc(fx, fy + 24, 10, kPi * 0.2, kPi * 0.8, 3.5), Hex(0xB5432F));
    }
}

// Paints one portrait from back to front on an empty canvas. The order matters: the robe goes
// under the face, the hair over it, and the round cut comes last because it trims everything
// painted before.
void Draw(const Portrait& p, Canvas& c) {
    const double cx = kSize / 2.0, cy = kSize / 2.0;
    Rgb bg = Hex(p.background);
    Rgb robe = Hex(p.robe);
    c.Fill(Circle(cx, cy, 127), bg);
    // A soft paper glow behind the head and faint mountain strokes on the background.
    c.Fill(Circle(cx, cy - 10, 92), Mixed(bg, kPaper, 0.28));
    // The mountains run past the picture's sides, which is harmless: Fill visits only pixels on
    // the canvas, and the final cut removes what lies outside the circle.
    c.Fill(Triangle(cx - 140, cy + 60, cx - 60, cy - 10, cx + 10, cy + 60), Mixed(bg, kInk, 0.12), 0.6);
    c.Fill(Triangle(cx + 10, cy + 60, cx + 90, cy - 24, cx + 160, cy + 60), Mixed(bg, kInk, 0.08), 0.6);
    double fx = cx, fy = cy - 6;
    // Robe with a crossed collar.
    c.Fill(Ellipse(cx, cy + 128, 96, 70), robe);
    c.Fill(Triangle(cx - 34, cy + 62, cx + 34, cy + 62, cx, cy + 112), kSkin);
    // The two bands cover the slanted edges of the skin triangle, and the second crosses over the
    // first.
    c.Fill(Segment(cx - 38, cy + 62, cx + 12, cy + 128, 10), kPaper);
    c.Fill(Segment(cx + 38, cy + 62, cx - 6, cy + 120, 10), kPaper);
    DrawFace(c, p, fx, fy);
    DrawHair(c, p, fx, fy);
    // Paper rim, then the round cut.
    c.Fill(Minus(Circle(cx, cy, 128), Circle(cx, cy, 121)), kPaper, 0.9);
    // Radius 127.5 makes the smoothing ramp reach zero at 128, exactly where the circle touches
    // the picture's border, so the edge is not chopped flat.
    c.Clip(Circle(cx, cy, 127.5));
}

/// A five-pointed star filling the picture.
void DrawStar(Canvas& c) {
    // The centre sits 8 pixels low because a star reaches further up than down: 122 above, but
    // only about 99 below. The margins become about 14 and 21 pixels instead of 6 and 29.
    const double cx = kSize / 2.0, cy = kSize / 2.0 + 8, outer = 122, inner = 50;
    double px[10], py[10];
    for (int i = 0; i < 10; ++i) {
        double rad = i % 2 == 0 ? outer : inner;
        // Corners come every 36 degrees starting straight up, tips at even i and notches at odd i;
        // corner 0 lands at (128, 14).
        double ang = -kPi / 2 + i * kPi / 5;
        px[i] = cx + rad * std::cos(ang);
        py[i] = cy + rad * std::sin(ang);
    }
    // One shape (the smallest distance over the ten pieces), so no seam shows where pieces meet.
    auto star = [&](double x, double y) {
        double d = 1e9;
        for (int i = 0; i < 10; i += 2) {
            // The notches on both sides of tip i. Adding 9 instead of subtracting 1 keeps the
            // index from going negative: tip 0 gets notches 9 and 1. Each tip gives two triangles,
            // one out to the tip and one back to the centre.
            int a = (i + 9) % 10, b = (i + 1) % 10;
            d = std::min(d, Triangle(px[a], py[a], px[i], py[i], px[b], py[b])(x, y));
            d = std::min(d, Triangle(px[a], py[a], px[b], py[b], cx, cy)(x, y));
        }
        return d;
    };
    c.Fill(star, Rgb{1, 1, 1});
}

/// Two arrows chasing each other round a circle.
void DrawRefreshArrows(Canvas& c) {
    const double cx = kSize / 2.0, cy = kSize / 2.0, rad = 84;
    const Rgb white{1, 1, 1};
    for (int k = 0; k < 2; ++k) {
        // The second arrow is the first turned by half a circle. Each arc stops short of a half
        // turn, leaving space for the arrow heads.
        double a0 = k * kPi + 0.35, a1 = k * kPi + kPi - 0.25;
        c.Fill(Arc(cx, cy, rad, a0, a1, 30), white);
        double hx = cx + rad * std::cos(a1), hy = cy + rad * std::sin(a1);
        // The derivative of the circle at a1, so it points towards growing angles, which is
        // clockwise on screen as y runs down.
        double tx = -std::sin(a1), ty = std::cos(a1);  // direction of travel
        double nx = std::cos(a1), ny = std::sin(a1);   // outward
        // The head's base is 80 pixels across, centred on the 30 pixel stroke, and its tip lies 46
        // pixels ahead. The base's outer corner reaches radius 124, still within the picture.
        c.Fill(Triangle(hx + nx * 40, hy + ny * 40, hx - nx * 40, hy - ny * 40, hx + tx * 46, hy + ty * 46),
               white);
    }
}

// Returns false when the surface can't be made or the file can't be saved; the caller then reads
// the reason from SDL_GetError.
bool WritePng(const Canvas& c, const std::filesystem::path& path) {
    // RGBA32 means the bytes lie as R, G, B, A in memory whatever the machine's byte order, which
    // the writes to o[0] to o[3] rely on.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    auto* px = static_cast<uint8_t*>(surface->pixels);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            int i = y * kSize + x;
            // Steps rows by pitch, since a surface row may be longer than its pixels.
            uint8_t* o = px + y * surface->pitch + x * 4;
            auto byte = [](double v) {
                // Clamps before scaling so the cast can't wrap, and rounds to the nearest step:
                // 0.5 gives 127.5, stored as 128.
                return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
            };
            o[0] = byte(c.r[i]);
            o[1] = byte(c.g[i]);
            o[2] = byte(c.b[i]);
            o[3] = byte(c.a[i]);
        }
    bool ok = IMG_SavePNG(surface, path.string().c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace

// Returns 0 only when all the pictures were written. The first failure ends the run with 1 and
// leaves the pictures already saved in place.
int main(int argc, char** argv) {
    std::filesystem::path root = argc > 1 ? argv[1] : "assets";
    std::filesystem::path out = root / "HeadIcon";
    std::filesystem::path sprites = root / "Sprites" / "UI";
    std::filesystem::create_directories(out);
    std::filesystem::create_directories(sprites);
    // Twelve portraits: six hair styles, each twice with other colours and another expression.
    const Portrait portraits[12] = {
        {0x8FB3C9, 0x3F5E78, 0xB5432F, Hair::ScholarCap, Eyes::Dots, true},
        {0xE8B9A6, 0xB5432F, 0xE9C46A, Hair::TopBun, Eyes::Smiling, false},
        {0xA9C9A4, 0x4E7B5A, 0xB5432F, Hair::TwinBuns, Eyes::Dots, false},
        {0xC8B6D8, 0x6D5A8C, 0xF2E3B3, Hair::LongHair, Eyes::Wink, false},
        {0xE9D7A5, 0x7A6A4F, 0xB5432F, Hair::BambooHat, Eyes::Smiling, true},
        {0x9FC7C2, 0x2F6F6A, 0xD9534F, Hair::RibbonKnot, Eyes::Dots, false},
        {0xD7C3A8, 0x8C5A3C, 0x3F5E78, Hair::ScholarCap, Eyes::Smiling, false},
        {0xB9CDE0, 0x4A6FA5, 0xE07A5F, Hair::TopBun, Eyes::Dots, true},
        {0xF0C7C7, 0xC06C84, 0xF6E7B4, Hair::TwinBuns, Eyes::Wink, false},
        {0xBFD8B8, 0x5B8C51, 0xC8553D, Hair::LongHair, Eyes::Smiling, false},
        {0xCFC6E6, 0x514B7A, 0xE9C46A, Hair::BambooHat, Eyes::Dots, false},
        {0xF2D0A4, 0xC2703D, 0x2F6F6A, Hair::RibbonKnot, Eyes::Smiling, false},
    };
    for (int i = 0; i < 12; ++i) {
        // Made anew for each portrait, as Draw needs a transparent start to leave the corners
        // clear.
        Canvas canvas;
        Draw(portraits[i], canvas);
        char name[32];
        // Numbers start at 01, so array entry 0 is saved as tobrin-01.png and entry 11 as
        // tobrin-12.png.
        std::snprintf(name, sizeof name, "tobrin-%02d.png", i + 1);
        if (!WritePng(canvas, out / name)) {
            std::fprintf(stderr, "draw_rank_art: cannot write %s: %s\n", (out / name).string().c_str(),
                         SDL_GetError());
            return 1;
        }
    }
    Canvas star, arrows;
    DrawStar(star);
    DrawRefreshArrows(arrows);
    // If the star fails, the arrows are not tried.
    if (!WritePng(star, sprites / "Star.png") || !WritePng(arrows, sprites / "RefreshArrows.png")) {
        std::fprintf(stderr, "draw_rank_art: cannot write into %s: %s\n", sprites.string().c_str(),
                     SDL_GetError());
        return 1;
    }
    std::printf("draw_rank_art: wrote 12 head pictures and 2 sprites under %s\n", root.string().c_str());
    return 0;
}

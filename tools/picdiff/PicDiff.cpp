// picdiff BEFORE_DIR AFTER_DIR [TOLERANCE]: compares the PNG pictures of the same names in two folders
// pixel by pixel (subfolders too) and prints, for each, whether it is identical, how many pixels differ by
// more than TOLERANCE (0 unless given) in some channel, the largest difference and where the differences
// lie. A picture missing on one side or unreadable is reported. Exit status 0 when every picture matches.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Every picture is brought to one 32-bit pixel format, so Compare can read pixels as uint32_t
// whatever format the file was stored in. The result is null when decoding or conversion fails;
// otherwise the caller owns the surface and must free it.
SDL_Surface* Load(const std::filesystem::path& path) {
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    if (!loaded) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    // The conversion returned a separate surface, so the loaded one is released here whether or
    // not the conversion worked.
    SDL_FreeSurface(loaded);
    return argb;
}

// Compares one pair; true when they match.
bool Compare(const std::filesystem::path& name, const std::filesystem::path& a,
             const std::filesystem::path& b, int tolerance) {
    SDL_Surface* x = Load(a);
    SDL_Surface* y = Load(b);
    bool ok = false;
    if (!x || !y) {
        std::printf("%-40s cannot be read: %s\n", name.string().c_str(), SDL_GetError());
    } else if (x->w != y->w || x->h != y->h) {
        std::printf("%-40s sizes differ: %dx%d and %dx%d\n", name.string().c_str(), x->w, x->h, y->w, y->h);
    } else {
        long differing = 0;
        int largest = 0;
        // The box of differences starts inside out, so the first differing pixel sets all four
        // edges: in a 100x50 picture, a lone difference at column 7, row 3 turns 100, 50, -1, -1
        // into 7, 3, 7, 3.
        int x0 = x->w, y0 = x->h, x1 = -1, y1 = -1;
        for (int row = 0; row < x->h; ++row) {
            // Rows are located by pitch, which counts bytes and may include padding after the last
            // pixel, hence the byte pointer before the cast.
            auto* p =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(x->pixels) + row * x->pitch);
            auto* q =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(y->pixels) + row * y->pitch);
            for (int col = 0; col < x->w; ++col) {
                // The largest difference among the four channels, alpha included, not their sum:
                // 0xFF102030 against 0xFF122031 gives 2, which a tolerance of 2 still accepts. The
                // casts to int keep the subtraction from wrapping as unsigned.
                int d = 0;
                for (int shift = 0; shift < 32; shift += 8)
                    d = std::max(d, std::abs(static_cast<int>((p[col] >> shift) & 0xFF) -
                                             static_cast<int>((q[col] >> shift) & 0xFF)));
                // Recorded before the tolerance test, so that accepted differences are still told
                // apart from identical pictures below.
                largest = std::max(largest, d);
                if (d > tolerance) {
                    ++differing;
                    x0 = std::min(x0, col);
                    y0 = std::min(y0, row);
                    x1 = std::max(x1, col);
                    y1 = std::max(y1, row);
                }
            }
        }
        ok = differing == 0;
        if (largest == 0)
            std::printf("%-40s identical\n", name.string().c_str());
        else if (ok)
            std::printf("%-40s within tolerance (largest difference %d)\n", name.string().c_str(), largest);
        else
            std::printf("%-40s %ld pixels differ (largest difference %d) within x %d-%d, y %d-%d\n",
                        name.string().c_str(), differing, largest, x0, x1, y0, y1);
    }
    // Reached on every outcome; when only one picture loaded, that one is still freed.
    if (x) SDL_FreeSurface(x);
    if (y) SDL_FreeSurface(y);
    return ok;
}

}  // namespace

// Exit status 2 means unusable arguments, as distinct from 1 for pictures that do not match.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: picdiff BEFORE_DIR AFTER_DIR [TOLERANCE]\n");
        return 2;
    }
    std::filesystem::path before = argv[1], after = argv[2];
    int tolerance = argc > 3 ? std::atoi(argv[3]) : 0;
    std::error_code ec;
    if (!std::filesystem::is_directory(before, ec) || !std::filesystem::is_directory(after, ec)) {
        std::fprintf(stderr, "picdiff: both arguments must be folders\n");
        return 2;
    }
    bool all = true;
    int pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(before)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
        // The name keeps its subfolder, so equal file names in different subfolders are paired
        // separately.
        auto name = std::filesystem::relative(entry.path(), before);
        ++pictures;
        if (!std::filesystem::exists(after / name)) {
            std::printf("%-40s missing in %s\n", name.string().c_str(), after.string().c_str());
            all = false;
            continue;
        }
        // Compare stands left of && so that it runs, and prints its line, even after an earlier
        // mismatch.
        all = Compare(name, entry.path(), after / name, tolerance) && all;
    }
    // Pairs were handled by the first pass; this one looks only for pictures that BEFORE_DIR
    // lacks.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(after)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
        auto name = std::filesystem::relative(entry.path(), after);
        if (!std::filesystem::exists(before / name)) {
            std::printf("%-40s new (not in %s)\n", name.string().c_str(), before.string().c_str());
            all = false;
        }
    }
    std::printf("%d pictures compared: %s\n", pictures, all ? "all match" : "some differ");
    return all ? 0 : 1;
}

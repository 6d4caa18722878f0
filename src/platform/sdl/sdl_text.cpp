// TrueType text of the SDL backend: faces found through fontconfig (or named by their file), texts
// rendered once in white and tinted per draw.
#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "platform/sdl/sdl_gfx.h"

namespace ng {

namespace {

// Finds the file of a face through fontconfig; DejaVu Sans is the fallback we install.
std::string resolveFace(const char* face, bool bold, bool& isBold) {
    std::string file;
    isBold = false;
    if (namesFontFile(face)) return hostPath(face);
    if (FcInit()) {
        std::string name = face ? face : "sans";
        if (bold) name += ":bold";
        FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
        if (pat) {
            FcConfigSubstitute(nullptr, pat, FcMatchPattern);
            FcDefaultSubstitute(pat);
            FcResult result = FcResultNoMatch;
            FcPattern* match = FcFontMatch(nullptr, pat, &result);
            if (match) {
                FcChar8* f = nullptr;
                if (FcPatternGetString(match, FC_FILE, 0, &f) == FcResultMatch && f)
                    file = reinterpret_cast<const char*>(f);
                int weight = 0;
                if (FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch)
                    isBold = weight >= FC_WEIGHT_BOLD;
                FcPatternDestroy(match);
            }
            FcPatternDestroy(pat);
        }
    }
    if (file.empty()) {
        file = bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                    : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        isBold = bold;
    }
    return file;
}

}  // namespace

void SdlText::prepareFaces() {
    if (!faces_.joinable()) faces_ = std::thread([] { FcInit(); });
}

void SdlText::facesReady() {
    if (faces_.joinable()) faces_.join();
}

int SdlText::createFont(const char* face, int height, bool bold) {
    facesReady();
    if (!TTF_WasInit()) return 0;
    bool fileIsBold = false;
    std::string file = resolveFace(face, bold, fileIsBold);
    if (height <= 0) height = 12;
    TTF_Font* f = TTF_OpenFont(file.c_str(), height);
    if (!f) return 0;
    // The height asked for is the line's height (ascent + descent), as the game's layout
    // was made for; a point size is the em, a little less.
    int lineH = TTF_FontHeight(f);
    if (lineH > 0 && lineH != height) {
        int pt = std::max(1, (height * height + lineH / 2) / lineH);
        TTF_SetFontSize(f, pt);
    }
    if (bold && !fileIsBold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    int id = nextFont_++;
    fonts_[id] = f;
    return id;
}

void SdlText::releaseFont(int font) {
    auto it = fonts_.find(font);
    if (it == fonts_.end()) return;
    for (auto c = cache_.begin(); c != cache_.end();) {
        if (c->first.first == font) {
            if (c->second.t) SDL_DestroyTexture(c->second.t);
            c = cache_.erase(c);
        } else {
            ++c;
        }
    }
    TTF_CloseFont(it->second);
    fonts_.erase(it);
}

TTF_Font* SdlText::ttf(int font) {
    auto it = fonts_.find(font);
    return it == fonts_.end() ? nullptr : it->second;
}

void SdlText::measureText(int font, const char* text, int& w, int& h) {
    w = h = 0;
    TTF_Font* f = ttf(font);
    if (!f || !text) return;
    h = TTF_FontHeight(f);
    if (*text) TTF_SizeText(f, text, &w, nullptr);
}

const SdlText::CachedText* SdlText::prepare(SDL_Renderer* renderer, int font, const char* text) {
    TTF_Font* f = ttf(font);
    if (!renderer || !f || !text || !*text) return nullptr;
    // Texts are rendered once in white and tinted per draw; menus redraw the same few words
    // every frame.
    auto key = std::make_pair(font, std::string(text));
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        SDL_Surface* s = TTF_RenderText_Blended(f, text, SDL_Color{255, 255, 255, 255});
        if (!s) return nullptr;
        CachedText ct;
        ct.t = SDL_CreateTextureFromSurface(renderer, s);
        ct.w = s->w;
        ct.h = s->h;
        SDL_FreeSurface(s);
        if (!ct.t) return nullptr;
        SDL_SetTextureBlendMode(ct.t, SDL_BLENDMODE_BLEND);
        it = cache_.emplace(key, ct).first;
    }
    it->second.lastUsed = frameNo_;
    return &it->second;
}

bool SdlText::size(SDL_Renderer* renderer, int font, const char* text, int& w, int& h) {
    const CachedText* t = prepare(renderer, font, text);
    w = t ? t->w : 0;
    h = t ? t->h : 0;
    return t != nullptr;
}

void SdlText::draw(SDL_Renderer* renderer, int font, const char* text, int x, int y, uint32_t c) {
    const CachedText* t = prepare(renderer, font, text);
    if (!t) return;
    SDL_SetTextureColorMod(t->t, Uint8(c >> 16), Uint8(c >> 8), Uint8(c));
    SDL_SetTextureAlphaMod(t->t, Uint8(c >> 24));
    SDL_Rect dst{x, y, t->w, t->h};
    SDL_RenderCopy(renderer, t->t, nullptr, &dst);
}

void SdlText::frameDone() {
    ++frameNo_;
    // Texts not drawn for a few seconds are dropped (a scrolling list would grow forever).
    if (frameNo_ % 120 != 0) return;
    for (auto c = cache_.begin(); c != cache_.end();) {
        if (frameNo_ - c->second.lastUsed > 240) {
            SDL_DestroyTexture(c->second.t);
            c = cache_.erase(c);
        } else {
            ++c;
        }
    }
}

void SdlText::dropTextures() {
    for (auto& kv : cache_)
        if (kv.second.t) SDL_DestroyTexture(kv.second.t);
    cache_.clear();
}

void SdlText::closeAll() {
    facesReady();
    dropTextures();
    if (TTF_WasInit())
        for (auto& kv : fonts_) TTF_CloseFont(kv.second);
    fonts_.clear();
}

}  // namespace ng

// The OpenGL back end's drawing in immediate mode: points, lines, filled
// rectangles, texture copies and the read-back of pixels. No draw picks a
// shader program: whatever was selected last runs.
#include "render/SDL_Texture.h"
#include "render/opengl/GL_Backend.h"
#include "render/opengl/GL_TextureData.h"

namespace {

// Context, draw colour and draw blend mode for points, lines and fills.
GL_RenderData* GL_SetDrawingState(SDL_Renderer* renderer)
{
    auto* data = static_cast<GL_RenderData*>(renderer->driverData);
    // Activation comes first because the calls below act on the current context while their values
    // are cached per renderer. In another context, the cache would record a change this renderer's
    // GL state did not receive.
    GL_ActivateRenderer(renderer);
    const SDL_Color& c = renderer->drawColor;
    GL_SetColor(data, c.r, c.g, c.b, c.a);
    GL_SetBlendMode(data, renderer->blendMode);
    return data;
}

// Binds the texture (and its chroma planes on units 1 and 2) with its
// modulation colour and blend mode.
GL_TextureData* SetCopyState(GL_RenderData* data, SDL_Texture* texture)
{
    auto* texturedata = static_cast<GL_TextureData*>(texture->driverData);
    // This enables the target on unit 0, and the copy functions disable it after drawing so that
    // later fills are not textured. Units 1 and 2 need only a binding, since a shader samples a
    // unit whether or not its target is enabled.
    data->glEnable(texturedata->target);
    if (texturedata->yuv) {
        data->glActiveTextureARB(GL_TEXTURE2_ARB);
        data->glBindTexture(texturedata->target, texturedata->vTexture);
        data->glActiveTextureARB(GL_TEXTURE1_ARB);
        data->glBindTexture(texturedata->target, texturedata->uTexture);
        // Unit 0 must be active again before the main texture is bound, or that texture would
        // replace the U plane on unit 1.
        data->glActiveTextureARB(GL_TEXTURE0_ARB);
    }
    data->glBindTexture(texturedata->target, texturedata->texture);
    // White is the neutral colour under modulation. It has to be set even without a modulation
    // colour, because the last draw's colour is still current.
    if (texture->modMode)
        GL_SetColor(data, texture->r, texture->g, texture->b, texture->a);
    else
        GL_SetColor(data, 255, 255, 255, 255);
    GL_SetBlendMode(data, texture->blendMode);
    return texturedata;
}

struct TexCoords {
    GLfloat minu, maxu, minv, maxv;
};

// Scales the source rectangle from pixels to the ranges 0 to texw and 0 to texh. With a texture
// 100 wide, texw 0.5 and a source at x 25, 50 wide, u runs from 0.25 * 0.5 = 0.125 to 0.75 * 0.5 =
// 0.375. The casts come before the divisions, which would otherwise drop the fraction. The
// texture's width and height must not be zero.
TexCoords SourceCoords(const SDL_Texture* texture, const GL_TextureData* texturedata,
                       const SDL_Rect* src)
{
    TexCoords t;
    t.minu = (GLfloat)src->x / texture->w * texturedata->texw;
    t.maxu = (GLfloat)(src->x + src->w) / texture->w * texturedata->texw;
    t.minv = (GLfloat)src->y / texture->h * texturedata->texh;
    t.maxv = (GLfloat)(src->y + src->h) / texture->h * texturedata->texh;
    return t;
}

// The strip's two triangles share the diagonal from (maxx, miny) to (minx, maxy). A caller may
// pass minx greater than maxx, or miny greater than maxy, to mirror the texture. One such swap
// reverses the winding, which still draws while face culling is off, as GL_ResetState leaves it.
void DrawQuad(GL_RenderData* data, const TexCoords& t, GLfloat minx, GLfloat miny, GLfloat maxx,
              GLfloat maxy)
{
    data->glBegin(GL_TRIANGLE_STRIP);
    data->glTexCoord2f(t.minu, t.minv);
    data->glVertex2f(minx, miny);
    data->glTexCoord2f(t.maxu, t.minv);
    data->glVertex2f(maxx, miny);
    data->glTexCoord2f(t.minu, t.maxv);
    data->glVertex2f(minx, maxy);
    data->glTexCoord2f(t.maxu, t.maxv);
    data->glVertex2f(maxx, maxy);
    data->glEnd();
}

}  // namespace

int GL_RenderDrawPoints(SDL_Renderer* renderer, const SDL_FPoint* points, int count)
{
    GL_RenderData* data = GL_SetDrawingState(renderer);
    data->glBegin(GL_POINTS);
    // The half moves a whole coordinate from a pixel's edge to its centre: x = 3 becomes 3.5.
    for (int i = 0; i < count; ++i) data->glVertex2f(0.5f + points[i].x, 0.5f + points[i].y);
    data->glEnd();
    return 0;
}

int GL_RenderDrawLines(SDL_Renderer* renderer, const SDL_FPoint* points, int count)
{
    GL_RenderData* data = GL_SetDrawingState(renderer);
    // The ends are compared exactly. A square given as five points, the last equal to the first,
    // goes out as four vertices. Two equal points do not count as closed and take the strip path.
    if (count > 2 && points[0].x == points[count - 1].x && points[0].y == points[count - 1].y) {
        // A closed polyline: the loop draws the closing segment itself.
        data->glBegin(GL_LINE_LOOP);
        for (int i = 0; i < count - 1; ++i)
            data->glVertex2f(0.5f + points[i].x, 0.5f + points[i].y);
        data->glEnd();
    } else {
        data->glBegin(GL_LINE_STRIP);
        for (int i = 0; i < count; ++i) data->glVertex2f(0.5f + points[i].x, 0.5f + points[i].y);
        data->glEnd();
        // A strip leaves its last pixel out; light it.
        data->glBegin(GL_POINTS);
        data->glVertex2f(0.5f + points[count - 1].x, 0.5f + points[count - 1].y);
        data->glEnd();
    }
    return GL_CHECK_ERROR("", renderer, 1195);
}

int GL_RenderFillRects(SDL_Renderer* renderer, const SDL_FRect* rects, int count)
{
    GL_RenderData* data = GL_SetDrawingState(renderer);
    for (int i = 0; i < count; ++i) {
        const SDL_FRect& r = rects[i];
        // No half is added, since these edges belong between pixels: a rectangle at x 2, 3 wide,
        // spans 2 to 5 and covers the centres of pixels 2, 3 and 4.
        data->glRectf(r.x, r.y, r.x + r.w, r.y + r.h);
    }
    return GL_CHECK_ERROR("", renderer, 1211);
}

int GL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* srcrect,
                  const SDL_FRect* dstrect)
{
    auto* data = static_cast<GL_RenderData*>(renderer->driverData);
    if (GL_ActivateRenderer(renderer) < 0) return -1;
    GL_TextureData* texturedata = SetCopyState(data, texture);
    const TexCoords t = SourceCoords(texture, texturedata, srcrect);
    DrawQuad(data, t, dstrect->x, dstrect->y, dstrect->x + dstrect->w, dstrect->y + dstrect->h);
    data->glDisable(texturedata->target);
    return GL_CHECK_ERROR("", renderer, 1279);
}

int GL_RenderCopyEx(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* srcrect,
                    const SDL_FRect* dstrect, double angle, const SDL_FPoint* center,
                    SDL_RendererFlip flip)
{
    auto* data = static_cast<GL_RenderData*>(renderer->driverData);
    if (GL_ActivateRenderer(renderer) < 0) return -1;
    GL_TextureData* texturedata = SetCopyState(data, texture);
    const TexCoords t = SourceCoords(texture, texturedata, srcrect);

    // Corners relative to the rotation centre; a flip swaps the two edges.
    GLfloat minx = -center->x, maxx = dstrect->w - center->x;
    GLfloat miny = -center->y, maxy = dstrect->h - center->y;
    // With a destination 40 wide and a centre at 10, x runs from -10 to 30, and flipped from 30 to
    // -10: the same area, mirrored. Negating the values instead would move the quad whenever the
    // centre is not its middle.
    if (flip & SDL_FLIP_HORIZONTAL) {
        minx = dstrect->w - center->x;
        maxx = -center->x;
    }
    if (flip & SDL_FLIP_VERTICAL) {
        miny = dstrect->h - center->y;
        maxy = -center->y;
    }
    data->glPushMatrix();
    // GL applies the later call to the vertices first, so they turn about the origin, where the
    // centre lies, and are then moved into place.
    data->glTranslatef(dstrect->x + center->x, dstrect->y + center->y, 0.0f);
    data->glRotated(angle, 0.0, 0.0, 1.0);
    DrawQuad(data, t, minx, miny, maxx, maxy);
    data->glPopMatrix();
    data->glDisable(texturedata->target);
    return GL_CHECK_ERROR("", renderer, 1371);
}

int GL_RenderReadPixels(SDL_Renderer* renderer, const SDL_Rect* rect, Uint32 format,
                        void* pixels, int pitch)
{
    auto* data = static_cast<GL_RenderData*>(renderer->driverData);
    GL_ActivateRenderer(renderer);

    // The area lies inside the output, but its byte counts are formed wide.
    const size_t tempPitch = (size_t)rect->w * 4;
    auto* temp = static_cast<Uint8*>(SDL_malloc((size_t)rect->h * tempPitch));
    if (!temp) return SDL_OutOfMemory();

    int outW, outH;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    // Rows are packed without padding, so the code below can step through temp by tempPitch.
    data->glPixelStorei(GL_PACK_ALIGNMENT, 1);
    data->glPixelStorei(GL_PACK_ROW_LENGTH, rect->w);
    // A target's rows count upward from its first row, like the logical rows
    // drawn into it; the window's count upward from the bottom of the output.
    const bool window = renderer->target == nullptr;
    // With an output 600 high and an area at y 10, 100 high, the window read starts at 600 - 10 -
    // 100 = 490.
    const int glY = window ? outH - rect->y - rect->h : rect->y;
    data->glReadPixels(rect->x, glY, rect->w, rect->h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, temp);
    if (GL_CHECK_ERROR("glReadPixels()", renderer, 1407) < 0) {
        SDL_free(temp);
        return -1;
    }
    // Window rows arrive bottom first and are swapped in pairs about the middle. With 5 rows, 0
    // and 4 change places, then 1 and 3, and row 2 stays.
    if (window) {
        auto* row = static_cast<Uint8*>(SDL_malloc(tempPitch));
        if (!row) {
            SDL_free(temp);
            return SDL_OutOfMemory();
        }
        for (int i = 0; i < rect->h / 2; ++i) {
            Uint8* a = temp + (size_t)i * tempPitch;
            Uint8* b = temp + (size_t)(rect->h - 1 - i) * tempPitch;
            SDL_memcpy(row, a, tempPitch);
            SDL_memcpy(a, b, tempPitch);
            SDL_memcpy(b, row, tempPitch);
        }
        SDL_free(row);
    }
    const int result = SDL_ConvertPixels(rect->w, rect->h, SDL_PIXELFORMAT_ARGB8888, temp,
                                         int(tempPitch), format, pixels, pitch);
    SDL_free(temp);
    return result;
}

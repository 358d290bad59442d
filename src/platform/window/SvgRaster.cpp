/*
 * Renders an SVG file off screen into plain RGBA bytes. RasteriseSvg loads the document with
 * librsvg, draws it on a transparent Cairo surface of the wanted size and passes that to ToRgba
 * for a change of pixel layout. The deleters tie the C objects to unique_ptr, so an early return
 * frees what has been made so far, the context before its surface.
 */
#include "platform/window/SvgRaster.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <memory>

namespace engine {

namespace {

struct HandleUnref {
    void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
struct SurfaceDestroy {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDestroy {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};

// Cairo's premultiplied native-endian ARGB words as straight RGBA bytes.
RgbaImage ToRgba(cairo_surface_t* surface, glm::ivec2 size) {
    RgbaImage image{size, std::vector<uint8_t>(static_cast<size_t>(size.x * size.y) * 4)};
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    uint8_t* out = image.pixels.data();
    for (int y = 0; y < size.y; ++y) {
        // Found by stride, since Cairo may pad rows beyond width * 4 bytes.
        const auto* row =
            reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < size.x; ++x, out += 4) {
            const uint32_t argb = row[x];
            const uint32_t alpha = argb >> 24;
            const auto straight = [alpha](uint32_t channel) {
                // Undoes the premultiply, rounding to nearest: 64 at alpha 128 gives (16320 + 64)
                // / 128 = 128. Alpha 0 is kept from the division.
                return static_cast<uint8_t>(alpha == 0 ? 0 : (channel * 255 + alpha / 2) / alpha);
            };
            out[0] = straight((argb >> 16) & 0xff);
            out[1] = straight((argb >> 8) & 0xff);
            out[2] = straight(argb & 0xff);
            out[3] = static_cast<uint8_t>(alpha);
        }
    }
    return image;
}

}  // namespace

std::optional<RgbaImage> RasteriseSvg(const std::filesystem::path& file, glm::ivec2 pixels) {
    if (pixels.x <= 0 || pixels.y <= 0) {
        return std::nullopt;
    }
    GError* error = nullptr;
    const std::unique_ptr<RsvgHandle, HandleUnref> handle(
        rsvg_handle_new_from_file(file.c_str(), &error));
    if (!handle) {
        g_clear_error(&error);
        return std::nullopt;
    }
    const std::unique_ptr<cairo_surface_t, SurfaceDestroy> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels.x, pixels.y));
    const std::unique_ptr<cairo_t, ContextDestroy> context(cairo_create(surface.get()));
    // Stretched, not letterboxed: the view's rectangle is the art's box.
    gdouble width = 0;
    gdouble height = 0;
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &width, &height) && width > 0 &&
        height > 0) {
        // A 24 by 24 drawing for 48 by 12 pixels is scaled by 2 and 0.5; the viewport stays 24 by
        // 24 in the scaled units and so fills the surface.
        cairo_scale(context.get(), pixels.x / width, pixels.y / height);
    } else {
        // With no usable size of its own, the art gets the pixel rectangle as its viewport,
        // unscaled.
        width = pixels.x;
        height = pixels.y;
    }
    const RsvgRectangle viewport{0, 0, width, height};
    const bool drawn = rsvg_handle_render_document(handle.get(), context.get(), &viewport, &error);
    g_clear_error(&error);
    if (!drawn) {
        return std::nullopt;
    }
    // Cairo must finish pending drawing before the pixels are read directly.
    cairo_surface_flush(surface.get());
    return ToRgba(surface.get(), pixels);
}

}  // namespace engine

/*
 * Keeps a one-channel GL texture in step with a glyph atlas held in memory. Sync compares
 * revisions and returns at once when nothing changed; otherwise it uploads the whole atlas after a
 * size change, or only the changed rows.
 */
#include "engine/render/gl/gl_text_atlas_texture.h"

namespace engine {

GlTextAtlasTexture::GlTextAtlasTexture(const GlyphAtlas& atlas) : atlas_(atlas) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // No mipmaps: a distance field is sampled linearly at any size and blurs only where it should.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlTextAtlasTexture::~GlTextAtlasTexture() {
    if (texture_) glDeleteTextures(1, &texture_);
}

void GlTextAtlasTexture::Sync(FrameCounters& counters) {
    if (revision_ == atlas_.revision()) return;
    glBindTexture(GL_TEXTURE_2D, texture_);
    // One byte per pixel means a row's length need not be a multiple of 4, the alignment GL
    // assumes by default.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    rowsUploaded_ = 0;
    if (atlas_.width() != width_ || atlas_.height() != height_) {
        width_ = atlas_.width();
        height_ = atlas_.height();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width_, height_, 0, GL_RED, GL_UNSIGNED_BYTE, atlas_.pixels());
        rowsUploaded_ = height_;
        ++counters.buffersCreated;
    } else {
        // Runs of rows newer than the copy, each in one call.
        const auto& rows = atlas_.rowRevisions();
        // With a copy at revision 5 and rows at 3, 7, 8, 5, rows 1 and 2 go up in one call and the
        // others are skipped.
        for (int row = 0; row < height_;) {
            if (rows[static_cast<size_t>(row)] <= revision_) {
                ++row;
                continue;
            }
            const int first = row;
            while (row < height_ && rows[static_cast<size_t>(row)] > revision_) ++row;
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, width_, row - first, GL_RED, GL_UNSIGNED_BYTE,
                            atlas_.pixels() + static_cast<size_t>(first) * static_cast<size_t>(width_));
            rowsUploaded_ += row - first;
        }
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Set last, because the row test above needs the old revision.
    revision_ = atlas_.revision();
}

}  // namespace engine

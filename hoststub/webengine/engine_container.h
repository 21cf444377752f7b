// EngineContainer: what litehtml draws, measures and loads through. It uses
// nothing but the bundle of host services (fonts, the measuring canvas,
// images and resource data) and the canvas of the paint in progress. Words
// drawn one after another on one baseline with the same font and colour are
// merged into one text run, so that the host sees lines, not words.
#pragma once
#include <litehtml/litehtml.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "hostabi/host_services_bundle.h"
#include "hostabi/web_canvas.h"
#include "hoststub/services/stub_string_service.h"
#include "hoststub/webengine/local_resources.h"

namespace vl::hoststub {

class EngineContainer final : public litehtml::document_container {
 public:
  EngineContainer() = default;
  ~EngineContainer();
  EngineContainer(const EngineContainer&) = delete;
  EngineContainer& operator=(const EngineContainer&) = delete;

  // Takes its own reference to the bundle. Without one nothing is measured,
  // drawn from images or loaded.
  void SetBundle(hostabi::IHostServicesBundle* bundle);
  void SetPageSize(int width, int height);
  // A new base: the images loaded under the old one are forgotten.
  void SetBase(const std::u16string& baseAddress);
  // Drawing calls go to `canvas` until EndPaint, which sends what is
  // pending and undoes clips left open.
  void BeginPaint(hostabi::IWebCanvas* canvas);
  void EndPaint();

  // litehtml::document_container
  litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight, litehtml::font_style italic,
                                 unsigned int decoration, litehtml::font_metrics* fm) override;
  void delete_font(litehtml::uint_ptr hFont) override;
  int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override;
  void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                 litehtml::web_color color, const litehtml::position& pos) override;
  int pt_to_px(int pt) const override;
  int get_default_font_size() const override { return 16; }
  const litehtml::tchar_t* get_default_font_name() const override { return "Times New Roman"; }
  void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
  void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool redraw_on_ready) override;
  void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) override;
  void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
  void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& draw_pos,
                    bool root) override;
  void set_caption(const litehtml::tchar_t*) override {}
  void set_base_url(const litehtml::tchar_t*) override {}  // loads stay under the page's base folder
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  void on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) override {}
  void set_cursor(const litehtml::tchar_t*) override {}
  void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
  void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override;
  void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius, bool valid_x,
                bool valid_y) override;
  void del_clip() override;
  void get_client_rect(litehtml::position& client) const override;
  std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                    const std::shared_ptr<litehtml::document>&) override {
    return nullptr;
  }
  void get_media_features(litehtml::media_features& media) const override;
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
    language = "en";
    culture.clear();
  }

 private:
  struct Font {
    hostabi::IPainterHandle* handle;
    unsigned decoration;
    hostabi::FontMetrics metrics;
  };
  // Words waiting to be drawn as one run.
  struct PendingRun {
    Font* font = nullptr;
    uint32_t argb = 0;
    int x = 0;
    int end = 0;
    int baseline = 0;
    std::u16string chars;
    std::vector<int32_t> advances;
  };

  hostabi::IWebCanvas* MeasuringCanvas() const;
  // The text in UTF-16 with one advance per unit; the width they add up to.
  int Measure(Font* font, const std::u16string& text, std::vector<int32_t>* advances);
  void Flush();
  void ForgetImages();
  // The image of an address, loaded at most once; null when missing.
  hostabi::IHostImageHolder* Image(const std::string& src);
  // The data of a resource the page may read; false when none.
  bool Read(const std::string& reference, std::string* data);

  hostabi::IHostServicesBundle* bundle_ = nullptr;
  hostabi::IWebCanvas* canvas_ = nullptr;
  int clipDepth_ = 0;
  int width_ = 0;
  int height_ = 0;
  LocalResources resources_;
  PendingRun run_;
  std::map<std::string, hostabi::IHostImageHolder*> images_;
  StubStringService strings_;
};

}  // namespace vl::hoststub

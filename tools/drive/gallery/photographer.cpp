/*
 * Photographs the chosen exhibits, each in a forked child, and then gathers the pictures on
 * contact sheets. A child writes its picture, prints its faults and reports to the parent only
 * through its exit status. The parent removes the child's data folder and counts the failures, and
 * draws the sheets from the files once every child has ended.
 */
#include "drive/gallery/photographer.h"

#include <cairo.h>
#include <fmt/format.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <span>
#include <thread>

#include "drive/blemishes.h"
#include "drive/gallery/gallery.h"
#include "engine/core/log.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr size_t kSheetColumns = 5;
constexpr size_t kSheetPictures = 10;

fs::path PictureOf(const Exhibit& exhibit, const fs::path& folder) { return folder / (exhibit.name + ".png"); }
fs::path DataOf(const Exhibit& exhibit, const fs::path& folder) { return folder / ("." + exhibit.name); }

bool Photograph(const Exhibit& exhibit, const fs::path& folder, DriveOptions options) {
  options.data = DataOf(exhibit, folder);
  std::vector<std::string> faults;
  Driver game(options);
  try {
    exhibit.Stage(game);
    faults = FindBlemishes();
  } catch (const std::exception& error) {
    faults.push_back(error.what());
  }
  // Taken after an exception too, so that the picture shows how far the exhibit got.
  game.Shot(PictureOf(exhibit, folder));
  for (const std::string& error : EngineErrors::Take()) faults.push_back("engine error: " + error);
  for (const std::string& fault : faults) fmt::print("{}: {}\n", exhibit.name, fault);
  return faults.empty();
}

void WriteContactSheet(std::span<const Exhibit* const> exhibits, const fs::path& folder, const fs::path& file,
                       double aspect) {
  constexpr int kCellWidth = 340, kGap = 8, kCaptionHeight = 26;
  const int cellHeight = static_cast<int>(kCellWidth / aspect) + kCaptionHeight;
  const int columns = std::min(exhibits.size(), kSheetColumns);
  // Rounded up: six pictures need (6 + 4) / 5 = 2 rows.
  const int rows = (exhibits.size() + kSheetColumns - 1) / kSheetColumns;

  cairo_surface_t* sheet =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, columns * (kCellWidth + kGap), rows * cellHeight);
  cairo_t* pen = cairo_create(sheet);
  cairo_set_font_size(pen, 15);
  for (size_t i = 0; i < exhibits.size(); ++i) {
    cairo_save(pen);
    // Picture 6 stands in column 1 of row 1, so 348 across; the caption's height is added to leave
    // room for the name above it.
    cairo_translate(pen, i % kSheetColumns * (kCellWidth + kGap), i / kSheetColumns * cellHeight + kCaptionHeight);
    cairo_set_source_rgb(pen, 1, 1, 1);
    cairo_move_to(pen, 0, -kGap);
    cairo_show_text(pen, exhibits[i]->name.c_str());

    cairo_surface_t* picture = cairo_image_surface_create_from_png(PictureOf(*exhibits[i], folder).c_str());
    // An exhibit that crashed may have left no file, and then only its caption is drawn.
    if (cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS) {
      const double scale = static_cast<double>(kCellWidth) / cairo_image_surface_get_width(picture);
      cairo_scale(pen, scale, scale);
      cairo_set_source_surface(pen, picture, 0, 0);
      cairo_paint(pen);
    }
    cairo_surface_destroy(picture);
    cairo_restore(pen);
  }
  cairo_surface_write_to_png(sheet, file.c_str());
  cairo_destroy(pen);
  cairo_surface_destroy(sheet);
}

}  // namespace

bool PhotographGallery(const fs::path& folder, std::string_view filter, const DriveOptions& options) {
  std::vector<const Exhibit*> chosen;
  for (const Exhibit& exhibit : Gallery::Whole().Exhibits()) {
    if (exhibit.name.find(filter) != std::string::npos) chosen.push_back(&exhibit);
  }
  if (chosen.empty()) throw DriveError(fmt::format("no picture of the gallery has \"{}\" in its name", filter));
  fs::create_directories(folder);

  std::map<pid_t, const Exhibit*> running;
  size_t failed = 0;
  const auto finishOne = [&] {
    int status = 0;
    // `wait` returns whichever child ends first. Call this only with a child running, as there
    // would be no entry to extract otherwise.
    const Exhibit& exhibit = *running.extract(wait(&status)).mapped();
    if (WIFSIGNALED(status)) fmt::print("{}: crashed\n", exhibit.name);
    failed += status != 0;
    fs::remove_all(DataOf(exhibit, folder));
  };
  for (const Exhibit* exhibit : chosen) {
    // With 8 threads 8 / 3 is 2, so at most three children run at once. An unknown count is 0 and
    // lets one run.
    if (running.size() > std::thread::hardware_concurrency() / 3) finishOne();
    // Otherwise a crash would put an earlier run's picture on the sheet.
    fs::remove(PictureOf(*exhibit, folder));
    // The child inherits a copy of the buffer, and unflushed text would be printed twice.
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0) throw std::system_error(errno, std::generic_category(), "fork");
    if (child == 0) {
      const bool clean = Photograph(*exhibit, folder, options);
      std::fflush(stdout);
      // `_Exit` skips destructors and does not have to flush, hence the flush before it.
      std::_Exit(clean ? EXIT_SUCCESS : EXIT_FAILURE);
    }
    running[child] = exhibit;
  }
  while (!running.empty()) finishOne();

  const double aspect = static_cast<double>(options.width) / options.height;
  for (size_t first = 0; first < chosen.size(); first += kSheetPictures) {
    // With 23 pictures the pages start at 0, 10 and 20, and the last, sheet-3.png, holds three.
    const auto page = std::span(chosen).subspan(first, std::min(kSheetPictures, chosen.size() - first));
    WriteContactSheet(page, folder, folder / fmt::format("sheet-{}.png", first / kSheetPictures + 1), aspect);
  }
  fmt::print("{} pictures in {}, {} with faults\n", chosen.size(), folder.string(), failed);
  return failed == 0;
}

}  // namespace velmora

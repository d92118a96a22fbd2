#pragma once

#include <deque>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/canvas/controls/scroll_view.h"
#include "engine/data/enum_names.h"

namespace velmora::ListViews {

NAMED_ENUM(UIGridListDirection, TopToBottom, RightToLeft);
// Of an incomplete last row.
enum class UIGridViewAlignment { RightOrTop, LeftOrBottom, Center };
enum class UIGridListCellLifeCycle { RecycleWhenDisappeared, RecycleWhenReloaded, DestroyWhenDisappeared };

class UIGridList;

class UIGridListCell : public Component {
 public:
  std::string reuseIdentifier;
  bool isAutoResize = false;
  UIGridListCellLifeCycle lifeCycle{};
};

// The owner of a list implements the first of these, and any of the others.

struct IUIGridListDataSource {
  virtual ~IUIGridListDataSource() = default;
  // A cell of ReuseOrCreateCell, showing that index.
  virtual Ref<UIGridListCell> CellAtIndexInTableView(UIGridList& list, int index) = 0;
  virtual int NumberOfCellsInTableView(UIGridList& list) = 0;
  // A row's length along the axis that scrolls.
  virtual float ScalarForCellInTableView(UIGridList& list, int row) = 0;
};

struct IUIGridViewDataSource : IUIGridListDataSource {
  virtual int NumberOfCellsAtRowOrColumnInGrid(UIGridList& grid) = 0;
  virtual UIGridViewAlignment AlignmentOfCellsAtRowOrColumnInGrid(UIGridList& grid) = 0;
};

struct IUIGridListDelegate {
  virtual ~IUIGridListDelegate() = default;
  virtual void CellAtIndexInTableViewWillAppear(UIGridList& list, int index) = 0;
  virtual void CellAtIndexInTableViewDidDisappear(UIGridList& list, int index) = 0;
};

struct IUIGridListMargin {
  virtual ~IUIGridListMargin() = default;
  virtual float ScalarForUpperMarginInTableView(UIGridList& list, int row) = 0;
  virtual float ScalarForLowerMarginInTableView(UIGridList& list, int row) = 0;
};

struct IUIGridListReachable {
  virtual ~IUIGridListReachable() = default;
  virtual void TableViewReachedTopmostOrRightmost(UIGridList& list) = 0;
  virtual void TableViewReachedBottommostOrLeftmost(UIGridList& list) = 0;
  virtual void TableViewLeftTopmostOrRightmost(UIGridList& list) = 0;
  virtual void TableViewLeftBottommostOrLeftmost(UIGridList& list) = 0;
  virtual float TableViewReachableEdgeTolerance(UIGridList& list) = 0;
};

// A list or grid beside a ScrollView, which loads cells only for the rows in view. Misuse throws std::logic_error.
class UIGridList : public Component {
 public:
  static constexpr float DEFAULT_REACHABLE_EDGE_TOLERANCE = 0.1f;

  FIELDS(UIGridList, _direction, _ignoreCellLifeCycle, _cellsPool, tag);

  ScrollView& Scroll() const { return *OwnNode().Require<ScrollView>(); }
  UIGridListDirection Direction() const { return _direction; }
  void SetDirection(UIGridListDirection direction);
  // Keeps every cell loaded.
  bool IgnoreCellLifeCycle() const { return _ignoreCellLifeCycle; }
  void SetIgnoreCellLifeCycle(bool ignore);

  void ReloadData(std::optional<int> startIndex = std::nullopt);
  void UnloadData();
  // After rows have changed their lengths.
  void RearrangeData();
  // After cells were added at the end, or at the start. What is in view stays where it is.
  void AppendData();
  void PrependData();

  void ScrollToCellAtIndex(int index, bool withUpperMargin = false);
  // Given no time it jumps, and does not call back.
  void ScrollToCellAtIndex(int index, float time, bool withUpperMargin, Action<> onScrollingFinished);
  // Calls back only if there was a scroll to stop.
  void StopAutoScroll(Action<> onScrollingFinished = {});
  Vec2 GetNormalizedPositionOfCellAtIndex(int index, bool withUpperMargin) const;

  // A cell from the queue keeps the life cycle that it was made with.
  template <class T>
  Ref<T> ReuseOrCreateCell(Ref<T> pattern, UIGridListCellLifeCycle lifeCycle = {}, bool isAutoResize = true) {
    return ReuseOrCreate(*pattern, lifeCycle, isAutoResize).template As<T>();
  }
  template <class T>
  Ref<T> GetLoadedCell(int index) const {
    const Ref<UIGridListCell> cell = LoadedCell(index);
    if (cell && !cell.As<T>()) ThrowWrongType(index, typeid(T));
    return cell.As<T>();
  }
  std::vector<Ref<UIGridListCell>> GetAllLoadedCells() const;
  void RefreshAllLoadedCells();
  void DestroyCachedReusableCells();

  // They are the list's owner, or outlive it.
  IUIGridListDataSource* dataSource = nullptr;
  IUIGridListMargin* marginDataSource = nullptr;
  IUIGridListDelegate* delegate = nullptr;
  IUIGridListReachable* reachable = nullptr;
  int tag = 0;

 private:
  struct Row {
    float position;
    float scalar;
    float upperMargin;
  };
  struct Ends {
    bool atStart = false;
    bool atEnd = false;
  };

  void Awake() override;
  void Validate() const;
  int CountOfSource();
  int Axis() const { return _direction == UIGridListDirection::TopToBottom ? 1 : 0; }
  float ScrollableLength() const;
  float Scrolled() const { return ScrollableLength() * (1 - Scroll().NormalizedPosition()[Axis()]); }
  int RowAt(float distance) const;

  // Gives how much the content has grown.
  Vec2 ResizeContent(int count);
  void ReloadCells(bool alwaysRearrange);
  void LoadCell(int index);
  void RearrangeCell(int index) const;
  void UnloadCell(int index);
  void UnloadAllCells();
  void OnScrolled();
  Ends CalculateEnds();
  Routine AutoScroll(int index, float time, bool withUpperMargin, Action<> onFinished);
  void CheckScrollIndex(int index) const;

  Ref<UIGridListCell> ReuseOrCreate(UIGridListCell& pattern, UIGridListCellLifeCycle lifeCycle, bool isAutoResize);
  Ref<UIGridListCell> LoadedCell(int index) const;
  [[noreturn]] static void ThrowWrongType(int index, const std::type_info& type);

  UIGridListDirection _direction = UIGridListDirection::TopToBottom;
  bool _ignoreCellLifeCycle = false;
  Ref<Node> _cellsPool;

  int _count = 0;
  int _cellsPerRow = 1;
  UIGridViewAlignment _alignment{};
  std::vector<Row> _rows;
  std::map<int, Ref<UIGridListCell>> _loaded;
  std::map<std::string, std::deque<Ref<UIGridListCell>>> _reusableCellQueues;
  RoutineHandle _autoScroll;
  Ends _ends;
};

}  // namespace velmora::ListViews

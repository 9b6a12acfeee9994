/*
 * Shows the data monitor's window, where the user picks a target, an interval and an
 * automatic-stop count, then watches the samples as a line graph, a histogram or a list. Edits are
 * turned into mRequest, mAddress, mInterval and mTotal as they happen, and parameters() gathers
 * them at Start. From then on MonitorRun drives the window by signals: onSample for the live
 * display, onUnanswered for missing replies, AcquisitionStop for the end. The samples stay in the
 * run object, and figures, pictures and list rows are worked out from them.
 */
#include "monitor/gui/ADINControlWindow.h"

#include "app/core/dazaRorirUtil.h"
#include "app/widgets/UpDownArrows.h"
#include "link/TransmitEngine.h"
#include "link/gui/FormLayout.h"
#include "monitor/MonitorExport.h"
#include "monitor/MonitorGraph.h"
#include "platform/Log.h"
#include "platform/Choosers.h"
#include "platform/Localization.h"
#include "platform/UiSink.h"
#include "app/widgets/WindowFront.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStandardItemModel>
#include <QTreeWidget>

namespace monitor {

namespace {
// QPointer turns null by itself when the window is deleted, so ShowWindow can test it to decide
// whether to build a new one.
QPointer<ADINControlWindow> gWindow;

QString kAcquisionStart() { return KV7_TEXT("ADINControlWindow.kAcquisionStart", "Start"); }
QString kAcquisionStop() { return KV7_TEXT("ADINControlWindow.kAcquisionStop", "Stop"); }
QString kSaveAsText() { return KV7_TEXT("ADINControlWindow.kSaveAsText", "Save as Text"); }

// The form's sizes are points of a 72-dpi screen: one a pixel, so the
// texts fit their fixed places on any screen.
QFont sized(int points, bool bold = false) {
    QFont f;
    f.setPixelSize(points);
    f.setBold(bold);
    return f;
}

using linkgui::place;
using linkgui::fitFont;

// The form's labels: one line 20 high, right-aligned against their fields.
QLabel* label(QWidget* parent, const QString& text, int x, int y, int w, int points) {
    QLabel* l = linkgui::label(parent, text, x, y, w, 20, Qt::AlignRight, points);
    fitFont(l);
    return l;
}

// A preset pop-up: an arrow button at the end of its field, no row chosen.
QComboBox* presetPopup(QWidget* parent, int x, int y) {
    auto* c = place(new QComboBox(parent), x, y, 22, 22, 12);
    c->view()->setMinimumWidth(220);
    return c;
}
}  // namespace

ADINControlWindow* ADINControlWindow::instance() { return gWindow; }

ADINControlWindow* ADINControlWindow::ShowWindow(TransmitEngine* engine) {
    // The engine matters only when the window is created; a window that exists is just brought
    // forward, with the engine it already has.
    if (!gWindow) {
        if (!engine) {
            platform::Beep();
            return nullptr;
        }
        gWindow = new ADINControlWindow(engine);
        gWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    ShowInFront(gWindow);
    return gWindow;
}

ADINControlWindow::ADINControlWindow(TransmitEngine* engine, MonitorRun::ClockFn clock, QWidget* parent)
    : QWidget(parent), mEngine(engine), mRun(new MonitorRun(engine, std::move(clock), this)) {
    // The first values in build are set while no handler is connected, so they reach no member;
    // open reads them afterwards. The order of the three calls therefore matters.
    build();
    connectHandlers();
    open();
}

ADINControlWindow::~ADINControlWindow() {
    // A window deleted without being closed still ends its run here, while the widgets that
    // AcquisitionStop updates exist; the run object itself, a child, is destroyed later by the
    // base class.
    if (mRun->running()) mRun->stop();
}

void ADINControlWindow::build() {
    setWindowTitle(KV7_TEXT("ADINControlWindow.kADポート", "Various Controller Data"));
    setFixedSize(525, 329);

    // The target, interval and count fields sit in this one container, so a single setEnabled
    // locks them for a run and frees them after it.
    SettingCV = new QWidget(this);
    SettingCV->setGeometry(0, 0, 232, 112);
    label(SettingCV, KV7_TEXT("ADINControlWindow.kADポート番号", "Target Data: "), 0, 6, 96, 11);
    TargetPM = place(new QComboBox(SettingCV), 98, 4, 128, 24, 11);
    // Rows 0 to 35 end at the separator before the bit inputs; open appends the remaining 64, and
    // the two parts together must keep the numbering of RequestForRow.
    TargetPM->addItems(TargetRows().mid(0, 36));
    AddressST = label(SettingCV, KV7_TEXT("ADINControlWindow.kAddress", "Address:"), 0, 32, 66, 11);
    AddressEF = place(new QLineEdit(QStringLiteral("0x0530"), SettingCV), 68, 31, 112, 22, 11);
    AddressPM = presetPopup(SettingCV, 180, 31);
    AddressUD = new UpDownArrows(SettingCV);
    AddressUD->setGeometry(206, 28, 18, 28);
    for (QWidget* w : {static_cast<QWidget*>(AddressST), static_cast<QWidget*>(AddressEF),
                       static_cast<QWidget*>(AddressUD), static_cast<QWidget*>(AddressPM)})
        w->setEnabled(false);
    label(SettingCV, KV7_TEXT("ADINControlWindow.kインターバル", "Interval (ms): "), 0, 58, 134, 11);
    EditField1 = place(new QLineEdit(QStringLiteral("500"), SettingCV), 136, 57, 68, 22, 11);
    PopupMenu1 = presetPopup(SettingCV, 204, 57);
    PopupMenu1->addItems(IntervalPresets());
    // addItems on an empty pop-up selects its first row; -1 goes back to none, because the pop-up
    // only feeds the field.
    PopupMenu1->setCurrentIndex(-1);
    label(SettingCV, KV7_TEXT("ADINControlWindow.k自動停止回数", "Auto Stop (times): "), 0, 84, 134, 11);
    EditField3 = place(new QLineEdit(kNone(), SettingCV), 136, 83, 68, 22, 11);
    PopupMenu3 = presetPopup(SettingCV, 204, 83);
    PopupMenu3->addItems(AutoStopPresets());
    PopupMenu3->setCurrentIndex(-1);

    ResultGB = place(new QGroupBox(this), 4, 114, 222, 58, 12);
    ResultGB->setEnabled(false);
    ResultST = place(new QLabel(QStringLiteral("0"), ResultGB), 8, 6, 206, 24, 14);
    ResultST->setFont(sized(14, true));
    CmdPB = new QProgressBar(ResultGB);
    CmdPB->setGeometry(8, 34, 206, 16);
    CmdPB->setRange(0, 100);
    CmdPB->setTextVisible(false);
    CmdPB->hide();

    const int y0 = 180;
    label(this, KV7_TEXT("ADINControlWindow.k平均値", "Average: "), 0, y0, 66, 10);
    Res_AverageST = label(this, QStringLiteral("0"), 62, y0, 50, 10);
    label(this, KV7_TEXT("ADINControlWindow.k標準誤差", "SE: "), 112, y0, 50, 10);
    Res_StdDivST = label(this, QStringLiteral("0"), 162, y0, 60, 10);
    label(this, KV7_TEXT("ADINControlWindow.k最小値", "Min:"), 0, y0 + 22, 62, 10);
    Res_MinST = label(this, QStringLiteral("0"), 62, y0 + 22, 50, 10);
    label(this, KV7_TEXT("ADINControlWindow.k最大値", "Max:"), 112, y0 + 22, 50, 10);
    Res_MaxST = label(this, QStringLiteral("0"), 162, y0 + 22, 60, 10);
    label(this, KV7_TEXT("ADINControlWindow.kデータ数", "Count:"), 0, y0 + 44, 62, 10);
    Res_CountST = label(this, QStringLiteral("0"), 62, y0 + 44, 50, 10);
    label(this, KV7_TEXT("ADINControlWindow.k合計値", "Total:"), 112, y0 + 44, 50, 10);
    Res_SumST = label(this, QStringLiteral("0"), 162, y0 + 44, 60, 10);

    ShowAdCB = place(new QCheckBox(KV7_TEXT("ADINControlWindow.k取得同時表示", "Simultaneously"), this), 6, 292, 120, 22, 11);
    ShowAdCB->setChecked(true);
    fitFont(ShowAdCB);
    AcquisitionPB = place(new QPushButton(kAcquisionStart(), this), 130, 288, 92, 30, 12);

    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::VLine);
    separator->setGeometry(236, 6, 4, 317);

    ResCV = new QLabel(this);
    ResCV->setGeometry(256, 8, 256, 256);
    // The list covers the same square as the picture, and GraphTypePM_Change shows one of the two.
    ResLB = place(new QTreeWidget(this), 256, 8, 256, 256, 11);
    ResLB->setColumnCount(4);
    ResLB->setHeaderLabels(ListHeadings());
    ResLB->setRootIsDecorated(false);
    ResLB->setSelectionMode(QAbstractItemView::SingleSelection);
    ResLB->setUniformRowHeights(true);
    ResLB->setColumnWidth(0, 30);
    ResLB->setColumnWidth(1, 70);
    ResLB->setColumnWidth(2, 50);
    ResLB->hide();
    GraphTypePM = place(new QComboBox(this), 256, 276, 120, 22, 10);
    GraphTypePM->addItems({KV7_TEXT("ADINControlWindow.k折れ線グラフ", "Line Graph"),
                           KV7_TEXT("ADINControlWindow.kヒストグラム", "Histogram"),
                           KV7_TEXT("ADINControlWindow.kデータ一覧", "Data List")});
    HistDivPM = place(new QComboBox(this), 400, 277, 100, 20, 10);
    HistDivPM->setEnabled(false);
    ResExcelPB = place(new QPushButton(kSaveAsText(), this), 400, 277, 100, 20, 11);
    ResExcelPB->hide();

    SensitiveSD = new QSlider(Qt::Horizontal, this);
    SensitiveSD->setRange(1, 100);
    SensitiveSD->setValue(10);
    // Without tracking, a drag reports one value when the handle is released, not each step on the
    // way.
    SensitiveSD->setPageStep(20);
    SensitiveSD->setTracking(false);
    // Though hidden, the slider supplies the poll period: parameters() reads its value, which
    // starts at 10.
    SensitiveSD->hide();
}

void ADINControlWindow::connectHandlers() {
    connect(TargetPM, &QComboBox::currentIndexChanged, this, [this] { ChangeTaget(); });
    connect(AddressEF, &QLineEdit::textChanged, this, [this](const QString& t) {
        // The address counts only while its row is chosen; ChangeTaget reads the field again when
        // that row is selected.
        if (AddressEF->isEnabled()) mAddress = HexAddressToNum(t);
    });
    connect(AddressUD, &UpDownArrows::Up, this, [this] { AddressEF->setText(AddressUp(AddressEF->text())); });
    connect(AddressUD, &UpDownArrows::Down, this, [this] { AddressEF->setText(AddressDown(AddressEF->text())); });
    auto preset = [this](QComboBox* popup, QLineEdit* field, bool addressOnly) {
        // activated comes from the user's choice and not from setCurrentIndex, so the reset to -1
        // below does not call this again, and the same preset can be picked twice running.
        connect(popup, &QComboBox::activated, this, [this, popup, field, addressOnly](int row) {
            if (row < 0) return;
            const QString text = popup->itemText(row);
            field->setText(addressOnly ? PresetAddressText(text) : text);
            popup->setCurrentIndex(-1);
        });
    };
    preset(AddressPM, AddressEF, true);
    preset(PopupMenu1, EditField1, false);
    preset(PopupMenu3, EditField3, false);
    connect(EditField1, &QLineEdit::textChanged, this, [this](const QString& t) {
        mInterval = IntervalMicroseconds(t);
    });
    connect(EditField3, &QLineEdit::textChanged, this, [this](const QString& t) {
        mTotal = AutoStopCount(t);
    });
    connect(SensitiveSD, &QSlider::valueChanged, this, [this](int v) {
        // The period belongs to the run: outside one the palette keeps its own.
        if (mRun->running()) mEngine->setPollInterval(v);
    });
    connect(ShowAdCB, &QCheckBox::toggled, this, [this](bool on) { mShowAD = on; });
    connect(AcquisitionPB, &QPushButton::clicked, this, [this] { AcquisitionPB_Action(); });
    connect(GraphTypePM, &QComboBox::currentIndexChanged, this, [this] { GraphTypePM_Change(); });
    connect(HistDivPM, &QComboBox::currentIndexChanged, this, [this] { MakeResultGraph(); });
    connect(ResExcelPB, &QPushButton::clicked, this, [this] { ResExcelPB_Action(); });
    connect(mRun, &MonitorRun::sampleAdded, this, &ADINControlWindow::onSample);
    connect(mRun, &MonitorRun::stopped, this, &ADINControlWindow::AcquisitionStop);
    connect(mRun, &MonitorRun::requestUnanswered, this, &ADINControlWindow::onUnanswered);
    // Told from the event loop: the engine is still inside its line failure.
    connect(mRun, &MonitorRun::lineLost, this, &ADINControlWindow::sayLineLost, Qt::QueuedConnection);
}

void ADINControlWindow::open() {
    // TargetPM_Open: the bit-input rows, then the first row chosen.
    TargetPM->addItems(TargetRows().mid(36));
    // The separators, rows 8, 26 and 35, are disabled through the pop-up's item model so that they
    // cannot be clicked.
    if (auto* model = qobject_cast<QStandardItemModel*>(TargetPM->model()))
        for (int r = 0; r < kTargetRowCount; ++r)
            if (!RequestForRow(r).selectable) model->item(r)->setEnabled(false);
    TargetPM->setCurrentIndex(0);
    // build already left row 0 current, so setCurrentIndex(0) signals no change, and the handler
    // has to be called by hand to fill mRequest.
    ChangeTaget();
    // The field got its 500 before its handler was connected; reading it here gives 500000 µs.
    mInterval = IntervalMicroseconds(EditField1->text());  // EditField1_Open
    mTotal = kNoAutoStop;                                   // EditField3_Open
    EditField3->setText(kNone());
    AddressPM->addItems(AddressPresets());  // AddressPM_Open
    AddressPM->setCurrentIndex(-1);
    mResPic = QImage(ResCV->size(), QImage::Format_RGB32);  // ResCV_Open
    mResPic.fill(Qt::white);
    ResCV->setPixmap(QPixmap::fromImage(mResPic));
    ResultST->clear();
    HistDivPM->addItems(HistogramDivisionRows());  // HistDivPM_Open
    HistDivPM->setCurrentIndex(kHistogramStartRow);
    fitFont(HistDivPM);
    setStatistics(QStringLiteral("--"));
    mShowAD = ShowAdCB->isChecked();  // ShowAdCB_Open
}

void ADINControlWindow::ChangeTaget() {
    const int row = TargetPM->currentIndex();
    const TargetRequest r = RequestForRow(row);
    if (!r.selectable) {  // a separator row: keep the last target
        // Going back changes the index, which calls this handler once more for the earlier row;
        // that call refreshes the request, and this one leaves.
        TargetPM->setCurrentIndex(mLastTargetRow);
        return;
    }
    mLastTargetRow = row;
    mRequest = r;
    const bool address = row == kSramAddressRow;
    for (QWidget* w : {static_cast<QWidget*>(AddressST), static_cast<QWidget*>(AddressEF),
                       static_cast<QWidget*>(AddressUD), static_cast<QWidget*>(AddressPM)})
        w->setEnabled(address);
    if (address) mAddress = HexAddressToNum(AddressEF->text());
}

RunParameters ADINControlWindow::parameters() const {
    RunParameters p;
    p.request = mRequest;
    // The value fits an int, since HexAddressToNum caps it at 0x7FFFFFFF; the controller's own
    // range is checked in AcquisitionPB_Action.
    if (mRequest.usesAddressField) p.request.address = int(mAddress);
    p.intervalUs = mInterval;
    p.total = mTotal;
    p.pollMs = SensitiveSD->value();
    return p;
}

void ADINControlWindow::setStatistics(const QString& text) {
    for (QLabel* l : {Res_AverageST, Res_StdDivST, Res_MinST, Res_MaxST, Res_CountST, Res_SumST}) l->setText(text);
}

void ADINControlWindow::AcquisitionPB_Action() {
    // One button starts and stops. Nothing is reset here, because the run's stopped signal calls
    // AcquisitionStop, which puts the window back.
    if (mRun->running()) {
        mRun->stop();
        return;
    }
    const RunParameters p = parameters();
    if (p.request.usesAddressField) {
        // Every text that is no address is refused alike, so that "-5" or an
        // emptied field never polls 0x0000 in its place.
        const QString typed = AddressEF->text().trimmed();
        const std::optional<qint64> address = AddressValue(typed);
        // "0x10000" is a number, but 65536 lies past 0xFFFF (65535), so it gets the range message;
        // "1fg" yields no value and gets the message that it is no number.
        if (!address || *address > kMaxAddress) {
            sayRefused(typed.isEmpty()
                           ? KV7_TEXT("ADINControlWindow.kNoAddress",
                                      "No address is given: an address runs from 0x0000 to 0xFFFF.")
                       : !address
                           ? KV7_TEXT("ADINControlWindow.kNotAnAddress",
                                      "The address %1 is no hexadecimal number: an address runs from 0x0000 to 0xFFFF.")
                                 .arg(typed)
                           : KV7_TEXT("ADINControlWindow.kAddressRange",
                                      "The address %1 lies outside the controller's memory: an address runs from "
                                      "0x0000 to 0xFFFF.")
                                 .arg(typed));
            return;
        }
    }
    // Refused before the port is touched: the command under way keeps it.
    if (mEngine->IsBusy()) {
        // start would refuse a busy engine too, but only with false, which ends in a beep without
        // a reason.
        sayRefused(TransmitEngine::busyMessage());
        return;
    }
    const bool started = mRun->start(p);
    // The port dialog and the palette's message belong to the palette, which
    // they leave active: the keys go back to this window, to its Stop.
    if (isVisible() && !isActiveWindow()) activateWindow();
    if (!started) {
        platform::Beep();  // the port did not open: the palette has said why
        return;
    }
    // The line says this run's outcome only: the last one's would pass for
    // an answer until the first sample came.
    showResultLine(QString());
    AcquisitionPB->setText(kAcquisionStop());
    // Clearing the last picture's time makes the first sample of this run draw at once.
    mLivePacer.reset();
    SettingCV->setEnabled(false);
    ResultGB->setEnabled(true);
    setStatistics(QStringLiteral("--"));
    // Progress needs an end, so with no automatic stop the bar stays hidden. Its range is an int,
    // so the count is held to the largest one.
    if (mTotal != kNoAutoStop) {
        CmdPB->setRange(0, int(std::min<std::uint32_t>(mTotal, 2147483647u)));
        CmdPB->setValue(0);
        CmdPB->show();
    }
}

void ADINControlWindow::sayRefused(const QString& why) {
    dazaRorirUtil::MsgDlg(2, QStringLiteral("OK"), QString(), QString(),
                          KV7_TEXT("ADINControlWindow.kNotStarted", "The data monitor cannot start."), why, windowTitle());
}

void ADINControlWindow::showResultLine(const QString& text, const QString& helpTag) {
    // Back to 14 bold before fitFont, so that each text is fitted from the same size and not from
    // what the last one left.
    ResultST->setFont(sized(14, true));
    ResultST->setText(text);
    ResultST->setToolTip(helpTag);
    fitFont(ResultST);
}

void ADINControlWindow::onUnanswered(const QString& message) {
    // Each sample's line replaces it, so it stands only while none comes.
    showResultLine(KV7_TEXT("ADINControlWindow.kNoAnswer", "No answer from the controller"),
                   message.isEmpty() ? KV7_TEXT("ADINControlWindow.kEmptyAnswer", "The controller answered with nothing.")
                                     : message);
}

void ADINControlWindow::onSample(quint32 count, int, const QString& line) {
    showResultLine(line);
    CmdPB->setValue(int(count));
    if (!mRun->running()) return;  // the automatic stop refreshes the view
    if (!mShowAD) return;
    if (GraphTypePM->currentIndex() == 2) {
        // count is the 1-based number of the newest sample, so one row is appended without
        // rebuilding the list.
        AddResList(int(count));
        ResLB->setCurrentItem(ResLB->topLevelItem(ResLB->topLevelItemCount() - 1));
    } else if (mLivePacer.due(mRun->now())) {
        // Each picture redraws the whole run: held to ten a second.
        MakeResultGraph();
    }
}

// Called whether the button, the count, a closed port or a lost line ended the run, since each
// goes through MonitorRun::stop. The samples are still in the run and feed the final figures.
void ADINControlWindow::AcquisitionStop() {
    CmdPB->hide();
    CmdPB->setValue(0);
    // The slider returns to 10 for the next run without its handler being told; stop has already
    // given the engine its former poll interval.
    SensitiveSD->blockSignals(true);
    SensitiveSD->setValue(10);
    SensitiveSD->blockSignals(false);
    ResultGB->setEnabled(false);
    SettingCV->setEnabled(true);
    AcquisitionPB->setText(kAcquisionStart());
    CalcResult();
    // The name is taken when the run ends, so choosing another target afterwards does not rename
    // an export of these samples.
    mTargetName = TargetNameOf(TargetPM->currentText());
}

// The queued connection delivers this after AcquisitionStop has run, so the controls are already
// back to their idle state when the dialog opens.
void ADINControlWindow::sayLineLost(const QString& message) {
    dazaRorirUtil::MsgDlg(2, QStringLiteral("OK"), QString(), QString(),
                          KV7_TEXT("ADINControlWindow.kRunEnded", "The data monitor stopped: the controller cannot be reached."), message, windowTitle());
}

void ADINControlWindow::CalcResult() {
    const std::vector<int> values = SampleValues(mRun->samples());
    // The indexes below rely on the fixed order of FigureTexts: count, total, minimum, maximum,
    // average, standard error.
    const QStringList t = FigureTexts(CalcFigures(values));
    Res_CountST->setText(t[0]);
    Res_SumST->setText(t[1]);
    Res_MinST->setText(t[2]);
    Res_MaxST->setText(t[3]);
    Res_AverageST->setText(t[4]);
    Res_StdDivST->setText(t[5]);
    if (GraphTypePM->currentIndex() == 2) MakeResultListBox();
    else MakeResultGraph();
}

void ADINControlWindow::MakeResultGraph() {
    const int row = GraphTypePM->currentIndex();
    // The list has no picture, and a pop-up without a choice gives -1; both leave the last picture
    // alone.
    if (row != 0 && row != 1) return;
    const std::vector<int> values = SampleValues(mRun->samples());
    // The scale comes from the run's parameters, not from the target now chosen, which the user
    // may have changed since: a bit input is drawn against 1, other targets against 255.
    const QImage g = row == 0 ? LineGraph(values, ResCV->size(), mRun->parameters().request.maxValue)
                              : Histogram(values, ResCV->size(), HistDivPM->currentIndex(), &mHistMax);
    if (g.isNull()) {
        platform::Log::error(QStringLiteral("MakeResultGraph"), QStringLiteral("ADINControlWindow"),
                             QStringLiteral("no picture of %1x%2").arg(ResCV->width()).arg(ResCV->height()));
        return;
    }
    mResPic = g;
    ResCV->setPixmap(QPixmap::fromImage(mResPic));
}

void ADINControlWindow::AddResList(int index) {
    auto* item = new QTreeWidgetItem(ListRow(mRun->samples(), index, mRun->startTime()));
    ResLB->addTopLevelItem(item);
}

void ADINControlWindow::MakeResultListBox() {
    // clear deletes the old items, so rows appended live are not doubled; rows left out while the
    // live display was off come in here.
    ResLB->clear();
    const int n = int(mRun->samples().size());
    QList<QTreeWidgetItem*> items;
    items.reserve(n);
    for (int i = 1; i <= n; ++i) items << new QTreeWidgetItem(ListRow(mRun->samples(), i, mRun->startTime()));
    ResLB->addTopLevelItems(items);
}

void ADINControlWindow::GraphTypePM_Change() {
    const int row = GraphTypePM->currentIndex();
    HistDivPM->setEnabled(row == 1);
    const bool list = row == 2;
    ResLB->setVisible(list);
    ResExcelPB->setVisible(list);
    ResCV->setVisible(!list);
    if (list) {
        // HistDivPM lies at the same place and is only disabled, not hidden, so the button is
        // raised above it.
        ResExcelPB->raise();
        // During a run this fills in the samples so far, and onSample then appends to them.
        MakeResultListBox();
    } else {
        MakeResultGraph();
    }
}

void ADINControlWindow::ResExcelPB_Action() {
    const QString name = NextExportName(mTargetName);
    const QString path = platform::Choosers::current().saveFile(
        kSaveAsText(), name,
        {platform::FileFilter{KV7_TEXT("ADINControlWindow.kTabText", "Tab-separated text"),
                              {QStringLiteral("*.tsv"), QStringLiteral("*.txt")}}});
    if (path.isEmpty()) return;
    // The cells are read back from the list, so the file holds the rows as shown, with the
    // headings passed separately. The button is visible only with the list, which
    // GraphTypePM_Change has filled by then.
    QList<QStringList> rows;
    for (int r = 0; r < ResLB->topLevelItemCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < ResLB->columnCount(); ++c) cells << ResLB->topLevelItem(r)->text(c);
        rows << cells;
    }
    QString error;
    if (!WriteTabSeparated(path, TabSeparatedText(ListHeadings(), rows), &error)) {
        platform::MessageRequest m;
        m.icon = 2;
        m.message = KV7_TEXT("ADINControlWindow.kCannotSave", "The file \"%1\" could not be saved.").arg(path);
        m.explanation = error;
        platform::UiSink::current().message(m);
    }
}

void ADINControlWindow::closeEvent(QCloseEvent* event) {
    // A run ends with its window, and the port is released.
    if (mRun->running()) mRun->stop();
    // With WA_DeleteOnClose, set by ShowWindow, an accepted close deletes the window afterwards;
    // the destructor then finds the run already stopped.
    QWidget::closeEvent(event);
}

}  // namespace monitor

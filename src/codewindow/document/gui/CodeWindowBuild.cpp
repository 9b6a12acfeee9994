// Check, build and send; the result list; the object-code view; printing.
#include "app/widgets/MyPicBtnClass.h"
#include "app/widgets/StatusLine.h"
#include "codewindow/editing/gui/LabelListView.h"
#include "codewindow/editing/gui/SearchBox.h"
#include "codewindow/editing/gui/SourceEditor.h"
#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QTextDocument>

#include "app/core/PreferClass.h"
#include "app/core/dazaRorirUtil.h"
#include "codewindow/document/CodeWindowTexts.h"
#include "codewindow/document/DocumentNaming.h"
#include "codewindow/document/ObjectHexListing.h"
#include "codewindow/document/gui/CodeWindow.h"
#include "codewindow/document/gui/CodeWindowServices.h"
#include "codewindow/document/gui/PageSetting.h"
#include "compiler/codegen/MotorLimit.h"
#include "compiler/frontend/rbBuild.h"
#include "compiler/frontend/rbDataClass.h"
#include "decompiler/rbDecompile.h"
#include "platform/CooperativeTask.h"
#include "platform/Log.h"
#include "platform/UiSink.h"

void CodeWindow::MakeObjectData(bool checkOnly, const QString& source, std::function<void()> then) {
    if (mBuild) {
        platform::Beep();  // one build at a time per window
        return;
    }
    // A build of a document whose file vanished writes the object file
    // beside where the source was; the user learns the source is gone.
    CheckFileOnDisk(true);
    try {
        InfoLBClear();
        mData->mErrChk = checkOnly;
        // Without a file of its own (untitled, read back) the program bears
        // the window's name, not that of the default file the build picks.
        mData->mProgramName = mData->mFile.isEmpty() || mData->mTempFile ? DocumentNaming::ProgramNameOfTitle(mTitle)
                                                                         : QString();
        const QString text = source.isEmpty() ? EditorText() : source;
        mResultMessage = 2;
        if (!mData->mMotorLimit) mData->mMotorLimit = std::make_shared<rbMotorLimitClass>();
        if (auto& limits = CodeWindowServices::instance().servoLimits) {
            int mins[rbMotorLimitClass::kMotors], maxs[rbMotorLimitClass::kMotors];
            limits(mRoboType, mins, maxs);
            mData->mMotorLimit->SetLimit(mins, maxs);
        } else {
            *mData->mMotorLimit = rbMotorLimitClass();  // every motor 10..190 again
        }
        if (auto& progress = CodeWindowServices::instance().progressFactory) mData->mProgressFactory = progress;
        mAfterBuild = std::move(then);
        mBuild = std::make_unique<rbBuild>(*mData, text);
        // The passes run in slices between events, so the window stays usable.
        mBuildTask = new platform::CooperativeTask([this] { return mBuild->step(); }, this);
        connect(mBuildTask, &platform::CooperativeTask::finished, this, &CodeWindow::BuildFinished);
        mBuildTask->start();
    } catch (...) {
        mBuild.reset();
        platform::Log::error(QStringLiteral("MakeObjectData"), QStringLiteral("CodeWindow"));
    }
}

void CodeWindow::BuildFinished() {
    try {
        mBuildTask->deleteLater();
        mBuildTask = nullptr;
        mBuild.reset();
        InfoLBClear();
        BuildResultRows rows;
        if (mData->mErrBoo || mData->mErrCaution) {
            // The compiler's lists keep a placeholder at index 0.
            rows = MakeResultRows(mData->mErrStr.mid(1), mData->mErrLine.mid(1), rbDataClass::kCmpCaution());
        }
        ShowResultRows(rows);
        InfoLBBuildResult(rows.errors, rows.cautions);
        ObjSizeST->setText(DocumentNaming::ObjectSizeText(mData->mTrs.size()));
        ObjSizeST->show();
    } catch (...) {
        platform::Log::error(QStringLiteral("MakeObjectData"), QStringLiteral("CodeWindow"));
    }
    if (auto then = std::move(mAfterBuild)) then();
}

void CodeWindow::DoCheckAndBuildAndSend() {
    if (mObjectCodeBase) {
        // An object document holds its code already: there is no source to
        // build, and what was opened is sent once it proves to be a program.
        const QString reason = rbDecompile::NotAProgramReason(mData->mTrs);
        if (!reason.isEmpty()) {
            InfoLBShowError(reason, -1);
            ShowSendOutcome(DocumentNaming::ProgramNameOfTitle(mTitle), false,
                            CodeWindowText::kObjectDamaged().arg(reason), true);
            return;
        }
        AskAndSend(rbDecompile::TrimmingObject(mData->mTrs));
        return;
    }
    MakeObjectData(false, QString(), [this] {
        // A failed build never sends: neither its bytes nor an older block.
        if (!mData->mErrBoo) AskAndSend(mData->mTrs);
    });
}

void CodeWindow::AskAndSend(const QByteArray& block) {
    mTransData = block;
    if (mTransData.isEmpty()) return;
    // The question names the program as the block names it, which is what
    // the controller will report.
    rbDecompile header;
    header.SetHeaderData(mTransData);
    const QString program = DocumentNaming::ProgramNameOfTitle(header.mFileName);
    auto& svc = CodeWindowServices::instance();
    // Asked while another command runs, the send could only be refused
    // after its question.
    if (const QString busy = svc.controllerBusy ? svc.controllerBusy() : QString(); !busy.isEmpty()) {
        ShowSendOutcome(program, false, busy, true);
        return;
    }
    platform::Beep();
    using namespace CodeWindowText;
    const int answer = dazaRorirUtil::MsgDlg(0, k転送(), kキャンセル(), QString(),
                                             DocumentNaming::SendConfirmMessage(program, mTransData.size()),
                                             kコントローラーにこのプログラムを転送しますか(), k転送());
    if (answer != 1) return;
    if (!svc.sendProgram) return platform::Beep();
    const quint64 serial = ++mSendSerial;
    MsgST->setStatus(mSendStatus = kSending());
    QPointer<CodeWindow> self(this);
    svc.sendProgram(mTransData, [self, program, serial](bool ok, const QString& message) {
        if (!self || self->mClosed) return false;  // closed: the palette tells
        self->ShowSendOutcome(program, ok, message, serial == self->mSendSerial);
        return true;
    });
}

// The window that asked tells the outcome too: the palette's status line is
// usually behind it. The status row shows the latest word on a send: a send
// refused at once says so, and one still running says how it ended when it
// does; an older send that ends after a newer one went out says so in its box.
void CodeWindow::ShowSendOutcome(const QString& program, bool ok, const QString& message, bool latest) {
    using namespace CodeWindowText;
    if (ok) {
        if (latest) MsgST->setStatus(mSendStatus = kSent());
        return;
    }
    if (latest) MsgST->setStatus(mSendStatus = kNotSent());
    // An empty message: the palette's own box has said why already.
    if (message.isEmpty()) return;
    dazaRorirUtil::MsgDlg(2, QStringLiteral("OK"), QString(), QString(), kNotSentBox().arg(program), message, k転送());
}

void CodeWindow::ShowResultRows(const BuildResultRows& rows) {
    const QPixmap stop = StopCV->pixmap();
    const QPixmap caution = CautionCV->pixmap();
    for (const ResultRow& r : rows.rows) {
        auto* item = new QListWidgetItem(r.text, InfoLB);
        item->setIcon(QIcon(r.caution ? caution : stop));
        item->setData(Qt::UserRole, QString::number(r.tag));
    }
}

void CodeWindow::InfoLBClear() {
    // The last producer to fill the list wins: a search under way stops.
    if (SearchBox) SearchBox->stopSearch();
    InfoLB->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{FindResNumST, StopCV, StopNumST, CautionCV, CautionNumST}) w->hide();
    layoutStrips();  // the message has the whole line again
}

void CodeWindow::InfoLBBuildResult(int errors, int cautions) {
    StopNumST->setText(QStringLiteral(":") + QString::number(errors));
    CautionNumST->setText(QStringLiteral(":") + QString::number(cautions));
    for (QWidget* w : std::initializer_list<QWidget*>{StopCV, CautionCV, StopNumST, CautionNumST}) w->show();
    layoutStrips();
    if (errors > 0) platform::Beep();
    InfoLB->update();
}

void CodeWindow::InfoLBShowError(const QString& message, int line) {
    InfoLBClear();
    mResultMessage = 2;  // a double click leads to the row's line
    const BuildResultRows rows = MakeResultRows({message}, {line}, QString());
    ShowResultRows(rows);
    InfoLBBuildResult(rows.errors, rows.cautions);
}

void CodeWindow::InfoLBFindResult(int hits) {
    FindResNumST->setText(QString::number(hits) + QStringLiteral(" hits"));
    FindResNumST->show();
    layoutStrips();
}

void CodeWindow::InfoLB_DoubleClick() {
    QListWidgetItem* item = InfoLB->currentItem();
    if (!item) return;
    DataEF->setFocus();
    const int fromLine = DataEF->textCursor().blockNumber();
    const QString tag = item->data(Qt::UserRole).toString();
    int target = -1;
    QTextCursor c(DataEF->document());
    if (mResultMessage == 1) {
        const QStringList f = tag.split(QLatin1Char('/'));
        if (f.size() < 2) return;
        const int p = f[0].toInt();
        const int l = f[1].toInt();
        c.setPosition(qBound(0, p - 1, DataEF->document()->characterCount() - 1));
        c.setPosition(qBound(0, p - 1 + l, DataEF->document()->characterCount() - 1), QTextCursor::KeepAnchor);
        target = c.block().blockNumber();
    } else if (mResultMessage == 2) {
        // Build messages without a line (tag -1) lead nowhere.
        target = tag.toInt() - 1;
        const QTextBlock b = DataEF->document()->findBlockByNumber(target);
        if (target < 0 || !b.isValid()) return;
        // The line's text without its line end: typing the fix over it must
        // not join the line to the next one.
        c.setPosition(b.position());
        c.setPosition(b.position() + b.length() - 1, QTextCursor::KeepAnchor);
    } else {
        return;
    }
    DataEF->setTextCursor(c);
    DataEF->verticalScrollBar()->setValue(qMax(0, target - 5));
    recordJump(target, fromLine + 1);
}

void CodeWindow::recordJump(int targetLine, int fromLine) { DataEF->recordJump(targetLine, fromLine); }

int CodeWindow::CodeTypeIndex() const { return CodeType->currentIndex(); }

void CodeWindow::SetCodeType(int index) {
    if (CodeType->currentIndex() == index) CodeType_Change();
    else CodeType->setCurrentIndex(index);
}

void CodeWindow::CodeType_Change() {
    try {
        if (CodeType->currentIndex() == 1 && !mObjectCodeBase) {
            // The object view lists a fresh build; a build with errors keeps
            // the source view.
            DoCheckAndBuild([this] {
                if (mData->mErrBoo) {
                    const QSignalBlocker block(CodeType);
                    CodeType->setCurrentIndex(0);
                    return;
                }
                ShowCodeTypeView();
            });
            return;
        }
        ShowCodeTypeView();
    } catch (...) {
        platform::Log::error(QStringLiteral("Change of CodeType"), QStringLiteral("CodeWindow"));
    }
}

void CodeWindow::ShowCodeTypeView() {
    try {
        const bool source = CodeType->currentIndex() == 0;
        // Locked before anything else: from here on the hidden source cannot
        // be changed by any command until the source view is back.
        mSourceView = source;
        DataEF->setEditable(source);
        WindowSplitter2->setVisible(source);
        ObjEF->setVisible(!source);
        if (!source) {
            if (!mObjectCodeBase)
                ObjEF->setPlainText(MakeObjectHexString(mData->mTrs).replace(QLatin1Char('\r'), QLatin1Char('\n')));
            UndoCnv->SetEnable(false);
            CutCnv->SetEnable(false);
            CopyCnv->SetEnable(false);
            PasteCnv->SetEnable(false);
        } else if (mObjectCodeBase) {
            platform::Beep();
            using namespace CodeWindowText;
            dazaRorirUtil::MsgDlg(0, QStringLiteral("OK"), QString(), QString(), kオブジェクトコードからソースコードを作成します(),
                                  kデコンパイルされたソースコードに誤りが無いかよく確認して下さい(), kデコンパイル());
            // The decompile shows its progress in the build's progress window
            // and closes it at its end, also for cut code.
            std::shared_ptr<BuildProgress> progress;
            if (auto& factory = CodeWindowServices::instance().progressFactory) progress = factory();
            SetEditorText(rbDecompile(mData->mTrs, progress.get()).SourceText());
            QString t = mTitle;
            const qsizetype at = t.indexOf(QLatin1String(".obj"), 0, Qt::CaseInsensitive);
            if (at >= 0) t.replace(at, 4, QStringLiteral(".bas"));
            SetTitle(t);
            mData->mFile.clear();
            mMadeFrom = mObjectFile;
            mObjectFile.clear();
            mObjectCodeBase = false;
        }
        if (source) {
            // Back in the source view the buttons show the editor's state again.
            UndoCnv->SetEnable(DataEF->undoAvailable());
            const bool selection = DataEF->textCursor().hasSelection();
            CutCnv->SetEnable(selection);
            CopyCnv->SetEnable(selection);
            PasteCnv->SetEnable(DataEF->pasteEnabled());
        }
        MarkerLB->setEnabled(source);
        FindCnv->SetEnable(source);
        SearchBox->setEnabled(source);
        FindClearCnv->SetEnable(source && !SearchBox->currentText().isEmpty());
        showCommentControls();
        SaveCnv->SetEnable(source && IsDirty());
    } catch (...) {
        platform::Log::error(QStringLiteral("Change of CodeType"), QStringLiteral("CodeWindow"));
    }
}

void CodeWindow::SetHexTextSize(int points) {
    if (!ObjEF->isVisible() || points <= 0) return;
    QFont f = ObjEF->font();
    f.setPointSize(points);
    ObjEF->setFont(f);
}

bool CodeWindow::PrintSource(QPrinter* printer, double blockWidth, double blockHeight) {
    // The pages the print dialog asked for (pages 2 to 3), or all of them.
    const bool range = printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0;
    const int from = range ? printer->fromPage() : 1;
    // Laid out once, for the count and the pages: the layout of a long
    // source is most of the print's time.
    QTextDocument doc;
    LayOutPrint(doc, blockWidth, blockHeight);
    // A painter begun on the printer gives a page even when nothing is drawn
    // on it: a range past the last page printed one blank page.
    if (const int pages = qMax(1, doc.pageCount()); from > pages) {
        using namespace CodeWindowText;
        const QString why = pages == 1 ? kPagesPastTheOnlyPage().arg(from) : kPagesPastTheEnd().arg(from).arg(pages);
        dazaRorirUtil::MsgDlg(1, QStringLiteral("OK"), QString(), QString(), kNothingPrinted(), why, kPrint());
        return false;
    }
    return PaintLaidOutPages(*printer, doc, blockWidth, blockHeight, [printer] { return printer->newPage(); }, from,
                             range ? printer->toPage() : 0);
}

void CodeWindow::LayOutPrint(QTextDocument& doc, double blockWidth, double blockHeight) const {
    // The source is printed at half the editor's size, in its colours. The
    // copy is laid out at its own size, so the editor on screen never changes.
    QFont f = DataEF->font();
    f.setPointSizeF(qMax(1.0, f.pointSizeF() / 2.0));
    doc.setDefaultFont(f);
    DataEF->copyStyledText(doc);
    doc.setDocumentMargin(0);
    doc.setPageSize(QSizeF(blockWidth, blockHeight));
}

bool CodeWindow::PaintSourcePages(QPaintDevice& device, double blockWidth, double blockHeight,
                                  const std::function<bool()>& newPage, int fromPage, int toPage) {
    QTextDocument doc;
    LayOutPrint(doc, blockWidth, blockHeight);
    return PaintLaidOutPages(device, doc, blockWidth, blockHeight, newPage, fromPage, toPage);
}

bool CodeWindow::PaintLaidOutPages(QPaintDevice& device, QTextDocument& doc, double blockWidth, double blockHeight,
                                   const std::function<bool()>& newPage, int fromPage, int toPage) {
    // In blocks placed 36 points from the page's top left corner.
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const double scale = device.logicalDpiX() / 72.0;
    painter.scale(scale, scale);
    const int pages = qMax(1, doc.pageCount());
    const int last = toPage > 0 ? qMin(pages, toPage) : pages;
    for (int page = qMax(1, fromPage) - 1; page < last; ++page) {
        if (page > qMax(1, fromPage) - 1 && !(newPage && newPage())) break;
        painter.save();
        painter.translate(36, 36);
        painter.setClipRect(QRectF(0, 0, blockWidth, blockHeight));
        painter.translate(0, -page * blockHeight);
        QAbstractTextDocumentLayout::PaintContext ctx;
        // The lines of this block alone: a line that only touches its edge
        // belongs to the next or the last block, and drawn here under the
        // clip it would stand in a PDF's text twice.
        ctx.clip = QRectF(0, page * blockHeight, blockWidth, blockHeight).adjusted(0, 0.5, 0, -0.5);
        doc.documentLayout()->draw(&painter, ctx);
        painter.restore();
    }
    painter.end();
    return true;
}

void CodeWindow::FilePrint() {
    QPrinter printer(QPrinter::HighResolution);
    auto& pref = dazaRorirUtil::Pref();
    const bool pageSet = !pref.mPageSetting.isEmpty() && PageSetting::Apply(pref.mPageSetting, printer);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    // The blocks are laid out for the page the dialog leaves, with its paper,
    // orientation and margins: taken from any other page, they ran past the
    // bottom margin and the next page began lines later.
    const QRectF area = printer.pageLayout().paintRect(QPageLayout::Point);
    // Without a page setup the blocks keep their usual 492 x 600 where they fit.
    const auto extent = [pageSet](double usual, double printable) {
        return !pageSet && 36 + usual - 48 <= printable ? usual : printable - 36;
    };
    PrintSource(&printer, extent(540, area.width()) - 48, extent(648, area.height()) - 48);
}

void CodeWindow::FilePageSetting() {
    QPrinter printer;
    auto& pref = dazaRorirUtil::Pref();
    if (!pref.mPageSetting.isEmpty()) PageSetting::Apply(pref.mPageSetting, printer);
    QPageSetupDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    pref.mPageSetting = PageSetting::From(printer.pageLayout());
    pref.WriteData();
}

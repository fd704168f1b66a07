// The text files of a run, as members of the tracer: each file variable's
// state, kept by its cell, and each opening recorded in the trace's FileRecords step by step.
// Errors are Free Pascal's run-time errors, said in Russian with their numbers.

#include "tracer_impl.h"

namespace rowswap::pascal::tracer {

// A file is known by a number: the cell of its variable, or one of two reserved keys for the
// standard files. The reserved keys lie at kInputKey and above, so key < kInputKey is the test for
// having a cell in memory_ throughout.
std::uint32_t Tracer::Key(const Expr& e) {
    if (e.kind == Expr::Kind::Literal) {
        return e.value.AsInteger() == kStandardInput ? kInputKey : kOutputKey;
    }
    return Cell(e);
}

// The file variable a statement names; a variable never given a value (a local one of a new
// call, too) is a file never assigned.
Tracer::FileVar& Tracer::FileOf(std::uint32_t key) {
    // Indexing creates an entry on first use, so a file not seen before starts as a default
    // FileVar.
    FileVar& f = fileVars_[key];
    // The comparison comes first because the standard keys are no index into memory_. Clearing the
    // entry drops what an earlier call left under the same cell; assign then sets the cell through
    // ShowFileState, and the entry lasts.
    if (key < kInputKey && memory_.states[key] == CellState::Unset) {
        f = FileVar{};
    }
    return f;
}

bool Tracer::Redirected(std::uint32_t key) {
    // True from the assign on, also while the file is closed, so eof of input then reports on that
    // file and not on the console.
    return fileVars_[key].assigned;
}

std::string Tracer::FileName(const FileVar& f) const {
    // f.name holds the interpreter's own letter bytes, which LettersText turns into text fit for a
    // message.
    return "«" + LettersText(f.name) + "»";
}

// The state the memory view shows in the variable's cell: «in.txt»: чтение, строка 3.
void Tracer::ShowFileState(std::uint32_t key, const FileVar& f) {
    // The standard files have no cell in which to show a state.
    if (key >= kInputKey) {
        return;
    }
    std::string text = LettersText(f.name) + ": ";
    // A typed file is shown by records and not by lines: at byte 24 of 60 with records of 12 bytes
    // it is record 2 of 5. A closed one has no opening to ask for its length and takes the branch
    // below.
    if (f.layout && f.state != FileVar::State::Closed) {
        const std::size_t size = f.layout->Size();
        text += "запись " + std::to_string(f.pos / size) + " из " +
                std::to_string(OpeningOf(f).text.size() / size);
    } else
        switch (f.state) {
        case FileVar::State::Closed:
            text += "закрыт";
            break;
        case FileVar::State::Reading:
            text += "чтение, строка " + std::to_string(f.line);
            break;
        case FileVar::State::Writing:
            text += "запись";
            break;
        }
    const std::string letters = ToLetters(text).bytes;
    // An unchanged state is not written again, so the trace gets no cell change where nothing
    // changed for the viewer.
    if (memory_.states[key] == CellState::Set && StringOf(memory_.values[key]) == letters) {
        return;
    }
    WriteCell(key, CellState::Set, Keep(letters));
}

FileRecords& Tracer::Records() {
    // Made at the first need and shared with the trace, so whatever is added later is seen there
    // as well. A run that gets by without it leaves trace_.files alone.
    if (!files_) {
        files_ = std::make_shared<FileRecords>();
        trace_.files = files_;
    }
    return *files_;
}

// The console's input moved on from `before` at the open step.
void Tracer::MarkInput(std::size_t before) {
    // Steps that did not move the console's input leave no entry, and neither does reading done on
    // behalf of a file, which MarkRead records.
    if (fromFile_ || inPos_ == before) {
        return;
    }
    auto& ends = Records().inputEnds;
    const auto step = static_cast<std::uint32_t>(rec_.StepCount());
    // A step has one entry: a second read within it moves the end already recorded. Reads that
    // stop at 4 and then at 9 in the same step leave just 9.
    if (!ends.empty() && ends.back().first == step) {
        ends.back().second = static_cast<std::uint32_t>(inPos_);
    } else {
        ends.emplace_back(step, static_cast<std::uint32_t>(inPos_));
    }
}

FileOpening& Tracer::OpeningOf(const FileVar& f) {
    // Needs an open file: files_ must exist and f.opening must not be -1. The variable keeps an
    // index and not a pointer, so it stays right while openings grows.
    return files_->openings[static_cast<std::size_t>(f.opening)];
}

// Where an opening stands after the open step.
void Tracer::MarkFile(FileOpening& o, std::size_t end) {
    const auto step = static_cast<std::uint32_t>(rec_.StepCount());
    // As with the console's input, the last position of a step replaces the earlier ones. end is
    // the place read up to for a file being read, the length of the text for one being written,
    // and the current position for a typed one.
    if (!o.ends.empty() && o.ends.back().first == step) {
        o.ends.back().second = static_cast<std::uint32_t>(end);
    } else {
        o.ends.emplace_back(step, static_cast<std::uint32_t>(end));
    }
}

[[noreturn]] void Tracer::NotOpen(const FileVar& f, std::uint32_t key) {
    // The name as the program writes it, for the advice to call reset or rewrite; the name on disk
    // comes from FileName.
    const std::string name = key == kInputKey    ? std::string("input")
                             : key == kOutputKey ? std::string("output")
                                                 : Name(key);
    // Three cases are told apart: a closed console file, a variable without a name, and last a
    // file that has a name but is not open. input or output assigned to a file falls into the
    // last.
    if (!f.assigned && key >= kInputKey) { // the console's, closed by close(input), close(output)
        Fail(key == kInputKey ? "Стандартный ввод (input) закрыт (ошибка выполнения 103 Free "
                                "Pascal): после close(input) из него не читают."
                              : "Стандартный вывод (output) закрыт (ошибка выполнения 103 Free "
                                "Pascal): после close(output) в него не пишут.");
    }
    if (!f.assigned) {
        Fail("Файл «" + name + "» не открыт (ошибка выполнения 103 Free Pascal): сначала assign(" +
             name + ", 'имя файла'), затем reset(" + name + ") для чтения или rewrite(" + name +
             ") для записи.");
    }
    Fail("Файл " + FileName(f) + " не открыт (ошибка выполнения 103 Free Pascal): откройте его " +
         "для чтения reset(" + name + ") или для записи rewrite(" + name + ").");
}

// The file a read or eof takes from: none for the console's input.
Tracer::FileVar* Tracer::InputFor(const Expr* file) {
    // A read without a file variable means the standard input, which may itself have been assigned
    // to a file.
    const std::uint32_t key = file ? Key(*file) : kInputKey;
    FileVar& f = FileOf(key);
    if (f.state == FileVar::State::Reading) {
        // Open with opening at -1 marks the console, and null tells the caller to read from there.
        // A real file always has an opening to keep its text in.
        return f.opening < 0 ? nullptr : &f;
    }
    if (f.state == FileVar::State::Writing) {
        Fail("Файл " + (f.opening < 0 ? std::string("output") : FileName(f)) +
             " открыт для записи, из него нельзя читать (ошибка выполнения 104 Free Pascal): "
             "чтобы прочитать записанное, закройте его и откройте reset.");
    }
    // Just the closed state is left, and NotOpen does not return, so no value is needed here.
    NotOpen(f, key);
}

Tracer::FileVar* Tracer::InputFor(const Stmt& s) {
    return InputFor(s.file.get());
}

// The file a write prints to: none for the console.
Tracer::FileVar* Tracer::OutputFor(const Stmt& s) {
    const std::uint32_t key = s.file ? Key(*s.file) : kOutputKey;
    FileVar& f = FileOf(key);
    // The mirror of InputFor: null means that the text goes to the console, and a file open for
    // reading is refused with its own error number.
    if (f.state == FileVar::State::Writing) {
        return f.opening < 0 ? nullptr : &f;
    }
    if (f.state == FileVar::State::Reading) {
        Fail("Файл " + (f.opening < 0 ? std::string("input") : FileName(f)) +
             " открыт для чтения, в него нельзя писать (ошибка выполнения 105 Free Pascal): "
             "для записи откройте его rewrite или append.");
    }
    NotOpen(f, key);
}

void Tracer::PrintToFile(FileVar& f, std::string_view text) {
    FileOpening& o = OpeningOf(f);
    // Counts what this opening has added: start is the length an appended file had at first. With
    // 100 bytes there before and 20 written since, 20 count towards the limit. The test comes
    // before the text grows, so the limit is not passed.
    if (o.text.size() - o.start + text.size() > kMaxFileBytes) {
        Fail("Программа записала в файл " + FileName(f) + " слишком много: больше " +
             SizeInRussian(kMaxFileBytes) + ".");
    }
    // The total for all openings is charged before the text is added, so a program over the limit
    // stops without storing more.
    KeepFileText(text.size());
    o.text += text;
    MarkFile(o, o.text.size());
}

// Every opening keeps its text: all of them together are bounded.
void Tracer::KeepFileText(std::size_t bytes) {
    // Closing a file takes nothing off this sum, because its opening stays in the trace together
    // with its text.
    fileBytes_ += bytes;
    if (fileBytes_ > kMaxFileTextBytes) {
        Fail("Программа открывала и писала файлы так много, что их текстов набралось больше " +
             SizeInRussian(kMaxFileTextBytes) +
             ": столько не показать. Открывайте файл один раз и читайте его целиком.");
    }
}

// The messages of read about the input, said of the file.
std::string Tracer::OfFile(std::string message, const FileVar& f) const {
    const auto replace = [&](std::string_view from, const std::string& to) {
        // The search goes on after the inserted text, not at its start. Otherwise a file name that
        // contains the phrase itself would be replaced over and over without end.
        for (std::size_t at = message.find(from); at != std::string::npos;
             at = message.find(from, at + to.size())) {
            message.replace(at, from.size(), to);
        }
    };
    // These phrases must match the wording of the messages raised while reading: if one is
    // reworded there and not here, the error will speak of the input and not of the file. The
    // capital and small forms are replaced separately because the search is exact.
    replace("Входные данные закончились", "Файл " + FileName(f) + " закончился");
    replace("Во входных данных", "В файле " + FileName(f));
    replace("во входных данных", "в файле " + FileName(f));
    return message;
}

void Tracer::ReadFile(const Stmt& s, FileVar& f) {
    const std::uint32_t key = s.file ? Key(*s.file) : kInputKey;
    const std::size_t before = f.pos;
    try {
        // from lives as long as this block. It is destroyed before a handler runs and before the
        // final MarkRead, so all three paths note the position after the reading has ended.
        FromFile from(*this, f);
        ReadValues(s);
    } catch (const RunFailure& failure) {
        // A failed read may have taken part of the text already. The new position is recorded
        // before the error goes on, so the trace shows where reading stopped.
        MarkRead(key, f, before);
        throw RunFailure{OfFile(failure.message, f)};
    } catch (const IoFailure&) {
        // This error carries no text to adapt and is passed on as it is, again with the position
        // recorded first.
        MarkRead(key, f, before);
        throw;
    }
    MarkRead(key, f, before);
}

// A read moved the file on from `before`: where it stands, and its line when that changed.
void Tracer::MarkRead(std::uint32_t key, FileVar& f, std::size_t before) {
    if (f.pos == before) {
        return;
    }
    FileOpening& o = OpeningOf(f);
    MarkFile(o, f.pos);
    const auto newlines =
        std::count(o.text.begin() + static_cast<std::ptrdiff_t>(std::min(before, f.pos)),
                   o.text.begin() + static_cast<std::ptrdiff_t>(std::max(before, f.pos)), '\n');
    // The state in the cell names the line and not the column, so a read within one line leaves it
    // as it was.
    if (newlines > 0) {
        f.line = f.pos > before ? f.line + static_cast<std::size_t>(newlines)
                                : f.line - static_cast<std::size_t>(newlines);
        ShowFileState(key, f);
    }
}

// eof, eoln, seekeof, seekeoln of a file (or of input read from a file).
Value Tracer::AskFile(const Expr& e) {
    const Expr* file = e.args.empty() ? nullptr : e.args[0].get();
    const std::uint32_t key = file ? Key(*file) : kInputKey;
    FileVar* f = InputFor(file);
    // No file means that input still comes from the console, whose reader marks its own position.
    if (!f) {
        return AskInput(e.builtin);
    }
    const std::size_t before = f->pos;
    Value answer;
    {
        // The inner block ends the redirection before MarkRead looks at the position.
        FromFile from(*this, *f);
        answer = AskInput(e.builtin);
    }
    MarkRead(key, *f, before); // seekeof and seekeoln skip blanks
    return answer;
}

// The file's text as the disk holds it now, read at the first look.
const std::optional<std::string>& Tracer::OnDisk(const FileVar& f) {
    // Texts are kept by name, and an absent file is kept too, as an empty optional, so it is not
    // looked for again. What the program writes goes into the same map, so a later reset reads the
    // program's own text and not the source's.
    auto it = disk_.find(f.name);
    if (it != disk_.end()) {
        return it->second;
    }
    const std::string name = LettersText(f.name);
    const FileSource::Result r = source_.Read(name);
    // A refusal stops the run at once, unlike an absent file, which is returned as an empty
    // optional so that the caller can choose between error 2 and IOResult.
    if (r.status == FileSource::Result::Status::Refused) {
        Fail("Файл «" + name + "» не прочитан: " + r.error);
    }
    std::optional<std::string> text;
    if (r.status == FileSource::Result::Status::Ok) {
        const Letters letters = ToLetters(r.text);
        // The text has to turn into the interpreter's letters completely; otherwise the message
        // names the offending character and the file.
        if (!letters.ok) {
            Fail(OfFile(BadInputCharacter(r.text, letters), f));
        }
        text = letters.bytes;
    }
    return disk_.emplace(f.name, std::move(text)).first->second;
}

// A written file closed: its text is on the disk.
void Tracer::CloseFile(FileVar& f) {
    // With no opening this is the console's input or output: there is no text to store and just
    // the state changes.
    if (f.opening >= 0) {
        FileOpening& o = OpeningOf(f);
        o.closeStep = static_cast<std::uint32_t>(rec_.StepCount());
        // A file that was only read leaves disk_ as it is. A changed one replaces the entry, which
        // is the moment other openings of that name can see the new text.
        if (o.Changed()) {
            disk_[f.name] = o.text;
        }
    }
    // The name and assigned are kept, so the file can be opened again without another assign.
    f.state = FileVar::State::Closed;
    f.opening = -1;
}

void Tracer::FileProcedure(const Stmt& s) {
    // Starts the step; each way out below that is not a failure has to end it with Close, directly
    // or through TypedProcedure.
    Open(s.site);
    const Procedure what = s.procedure;
    const std::uint32_t key = Key(*s.file);
    FileVar& f = FileOf(key);
    // While an error waits for IOResult the operation does nothing but take its step. assign alone
    // still works.
    if (what != Procedure::Assign && IoSkipped()) {
        Close();
        return;
    }
    if (what == Procedure::Assign) {
        std::string name = EvalString(*s.arguments[0]);
        // Free Pascal forgets an open file here: what it had not yet written out is lost, as
        // when a file is never closed.
        f = FileVar{};
        f.assigned = true;
        f.name = std::move(name);
        ShowFileState(key, f);
        Close();
        return;
    }
    if (what == Procedure::Close || what == Procedure::Flush) {
        if (f.state == FileVar::State::Closed && (checks_ & kNoIoChecks) != 0) {
            ioError_ = 103; // {$I-}: kept for IOResult
            Close();
            return;
        }
        if (f.state == FileVar::State::Closed) {
            NotOpen(f, key);
        }
        if (what == Procedure::Close) {
            // Past the tests above the file is open, either with an opening or as the console.
            // flush skips this: written text reaches disk_ at close, so flush changes no state
            // here.
            if (f.opening >= 0 || key >= kInputKey) {
                CloseFile(f);
            }
            ShowFileState(key, f);
        }
        Close();
        return;
    }
    if (what == Procedure::Seek || what == Procedure::Truncate) {
        return TypedProcedure(s, f, key);
    }
    // reset, rewrite, append
    if (!f.assigned) {
        if (key >= kInputKey) { // the console's input or output again
            // An open state together with opening at -1 is what InputFor and OutputFor take for
            // the console, so reset(input) after close(input) makes it readable again.
            f.state = what == Procedure::Reset ? FileVar::State::Reading : FileVar::State::Writing;
            f.opening = -1;
            Close();
            return;
        }
        if ((checks_ & kNoIoChecks) != 0) {
            // Under {$I-} the missing name becomes a code for IOResult and the program goes on
            // with the file still closed.
            ioError_ = 102;
            Close();
            return;
        }
        Fail("Файлу «" + Name(key) + "» не дано имя (ошибка выполнения 102 Free Pascal): перед " +
             std::string(StandardOf(what).name) + "(" + Name(key) + ") напишите assign(" +
             Name(key) + ", 'имя файла').");
    }
    if (f.state != FileVar::State::Closed) {
        // It has to be closed first so that its text gets into disk_: after rewrite(f), some
        // writes and reset(f) the program then reads back what it has just written.
        CloseFile(f); // reset of an open file opens it again
    }
    // Records() also creates files_ when this is the first opening, and the lines below use files_
    // directly.
    if (Records().openings.size() >= kMaxFileOpenings) {
        Fail("Программа открыла файлы больше " + std::to_string(kMaxFileOpenings) +
             " раз: столько не показать.");
    }
    // Filled in apart and added at the very end, so an opening that fails leaves no half-made
    // entry.
    FileOpening o;
    o.name = LettersText(f.name);
    o.openStep = static_cast<std::uint32_t>(rec_.StepCount());
    o.standard = key >= kInputKey;
    if (what == Procedure::Rewrite) {
        o.mode = FileOpening::Mode::Write;
        // The old text is gone from this moment, not from the close: another variable that opens
        // the same name meanwhile finds it empty.
        disk_[f.name] = std::string();
        f.state = FileVar::State::Writing;
    } else if (TypedLayout(*s.file)) {
        // A typed file's bytes as they are, read once as a text file's are.
        auto it = disk_.find(f.name);
        if (it == disk_.end()) {
            const FileSource::Result r = source_.ReadBytes(o.name);
            if (r.status == FileSource::Result::Status::Refused) {
                Fail("Файл «" + o.name + "» не прочитан: " + r.error);
            }
            it = disk_
                     .emplace(f.name, r.status == FileSource::Result::Status::Ok
                                          ? std::optional<std::string>(r.text)
                                          : std::nullopt)
                     .first;
        }
        if (!it->second && (checks_ & kNoIoChecks) != 0) { // {$I-}: the file stays closed
            ioError_ = 2;
            ShowFileState(key, f);
            Close();
            return;
        }
        if (!it->second) {
            Fail("Файл «" + o.name +
                 "» не найден (ошибка выполнения 2 Free Pascal): положите его рядом с "
                 "программой или создайте его через rewrite.");
        }
        // Every opening stores its own copy and is charged for it: a file of 1000 bytes opened
        // three times adds 3000 to the total.
        KeepFileText(it->second->size());
        o.text = *it->second;
        f.state = FileVar::State::Reading;
    } else {
        const std::optional<std::string>& text = OnDisk(f);
        if (!text && (checks_ & kNoIoChecks) != 0) { // {$I-}: the file stays closed
            ioError_ = 2;
            ShowFileState(key, f);
            Close();
            return;
        }
        if (!text) {
            Fail("Файл «" + o.name +
                 "» не найден (ошибка выполнения 2 Free Pascal): положите его рядом с "
                 "программой" +
                 (what == Procedure::Append ? std::string(" или создайте его через rewrite.")
                                            : std::string(".")));
        }
        KeepFileText(text->size());
        o.text = *text;
        if (what == Procedure::Append) {
            o.mode = FileOpening::Mode::Append;
            // Everything before start was there already; PrintToFile leaves it out when it
            // measures how much was written.
            o.start = o.text.size();
            f.state = FileVar::State::Writing;
        } else {
            f.state = FileVar::State::Reading;
        }
    }
    f.layout = TypedLayout(*s.file);
    o.layout = f.layout;
    // The length before the new entry is added is the index that entry will have.
    f.opening = static_cast<int>(files_->openings.size());
    f.pos = 0;
    f.line = 1;
    f.onlyBlanks = false;
    files_->openings.push_back(std::move(o));
    // Reading and typed files stand at 0. An appended text of 40 bytes stands at 40, and a
    // rewritten one at 0 because it is empty. o has been moved from by now, so the entry is
    // reached through OpeningOf.
    MarkFile(OpeningOf(f), what == Procedure::Reset || f.layout ? 0 : OpeningOf(f).text.size());
    ShowFileState(key, f);
    Close();
}

// How a typed file's records lie, or null for a text file (input, output too).
std::shared_ptr<const FileLayout> Tracer::TypedLayout(const Expr& file) const {
    // The layout belongs to the declared variable. A standard file is given as a literal and so
    // comes out as a text file.
    return file.kind == Expr::Kind::Variable ? VariableOf(file).fileLayout : nullptr;
}

// A typed file a read, write, seek or eof names: open, whether by reset or by rewrite (both
// read and write it, as in Free Pascal).
Tracer::FileVar& Tracer::OpenTyped(const Expr& file) {
    const std::uint32_t key = Key(file);
    FileVar& f = FileOf(key);
    // Covers the console as well as a closed file: a typed operation needs an opening whose bytes
    // it can address.
    if (f.state == FileVar::State::Closed || f.opening < 0) {
        NotOpen(f, key);
    }
    if (!f.layout) { // the checker lets no text file stand for a typed one
        Fail("Файл " + FileName(f) + " открыт как текстовый, а читается как типизированный.");
    }
    return f;
}

void Tracer::TypedRead(const Stmt& s) {
    Open(s.site);
    const std::uint32_t key = Key(*s.file);
    FileVar& f = OpenTyped(*s.file);
    const FileLayout& layout = *f.layout;
    const std::size_t size = layout.Size();
    const Variable& fileVar = VariableOf(*s.file);
    const Variable& element = *fileVar.fileOf;
    // Each variable in the list takes one whole record and moves the file on by one. They share a
    // step, so just the last position remains in its mark.
    for (const auto& target : s.arguments) {
        FileOpening& o = OpeningOf(f);
        // A whole record must be left. In 30 bytes with records of 12 there are 2, and a read at
        // byte 24 fails asking for record number 2.
        if (f.pos + size > o.text.size()) {
            const std::size_t records = o.text.size() / size;
            Fail("Файл " + FileName(f) +
                 " закончился (ошибка выполнения 100 Free Pascal): записей в нём " +
                 std::to_string(records) + ", а read читает запись номер " +
                 std::to_string(f.pos / size) + " (с 0). Проверяйте eof(" + Name(key) +
                 ") перед чтением.");
        }
        const std::vector<FileValue> values =
            layout.Decode(std::string_view(o.text).substr(f.pos, size));
        // The decoded parts go into consecutive cells starting here, part i into cell first + i,
        // so the layout's parts and the variable's cells must run in the same order.
        const std::uint32_t first = Cell(*target);
        CheckRecorded(values.size(), "Записи файла здесь большие: читайте их реже.");
        for (std::size_t i = 0; i < values.size(); ++i) {
            const FilePart& part = layout.Parts()[i];
            const FileValue& v = values[i];
            // What the variable's cell may hold: its field's range, or the variable's.
            bool ranged = element.ranged;
            std::int64_t from = element.from, to = element.to;
            int maxLength = element.maxLength;
            // For a record the limits come from the field that part i fills; otherwise they are
            // those of the file's element type, set above.
            if (element.record >= 0) {
                const Field& field = p_.records[static_cast<std::size_t>(element.record)].FieldAt(
                    static_cast<std::uint32_t>(i));
                ranged = field.ranged;
                from = field.from;
                to = field.to;
                maxLength = field.maxLength;
            }
            Value value;
            if (part.kind == FileScalar::Real) {
                value = Value::Real(v.real);
            } else if (part.kind == FileScalar::ShortStr) {
                // maxLength is passed on so that the text is kept to the length declared for the
                // string it goes into.
                value = Keep(v.text, maxLength);
            } else {
                // The bytes may come from anywhere, so a value has to exist in its type: 0 or 1
                // for Boolean, a named one for an enumeration. A negative number in an unsigned
                // 64-bit part is one too large for the interpreter's signed integers.
                const bool inType = part.kind == FileScalar::Boolean
                                        ? v.integer == 0 || v.integer == 1
                                    : part.kind == FileScalar::Enum
                                        ? v.integer >= 0 && static_cast<std::size_t>(v.integer) <
                                                                part.enumNames.size()
                                    : part.kind == FileScalar::UInt64 ? v.integer >= 0
                                                                      : true;
                // The unsigned 64-bit part is left out of the range comparison; for it, not being
                // negative is the whole test. The others must also lie in their declared range.
                const bool fits = inType && (!ranged || part.kind == FileScalar::UInt64 ||
                                             (v.integer >= from && v.integer <= to));
                if (!fits) {
                    Fail("В файле " + FileName(f) + " запись номер " +
                         std::to_string(f.pos / size) + " (с 0) не из этого типа: в ней " +
                         std::to_string(v.integer) +
                         ". Файл записан не этой программой или с другим типом записей.");
                }
                value = Value::Integer(v.integer);
            }
            WriteCell(first + static_cast<std::uint32_t>(i), CellState::Set, value);
        }
        // The file moves on after all fields are stored, so the messages above still divide the
        // start of this record to get its number.
        f.pos += size;
        MarkFile(o, f.pos);
        ShowFileState(key, f);
    }
    Close();
}

void Tracer::TypedWrite(const Stmt& s) {
    Open(s.site);
    const std::uint32_t key = Key(*s.file);
    FileVar& f = OpenTyped(*s.file);
    const FileLayout& layout = *f.layout;
    const Variable& element = *VariableOf(*s.file).fileOf;
    for (const WriteArg& a : s.writeArgs) {
        const Expr& e = *a.value;
        std::vector<FileValue> values(layout.Parts().size());
        // A record is not evaluated as one value: its fields are taken straight from the cells
        // that begin at the variable's own.
        if (element.record >= 0) {
            const std::uint32_t first = Cell(e);
            for (std::size_t i = 0; i < values.size(); ++i) {
                const std::uint32_t cell = first + static_cast<std::uint32_t>(i);
                const Value v = memory_.values[cell];
                // A field never given a value is not recorded as read. It is written as 0, or as
                // an empty string, and does not stop the program.
                if (memory_.states[cell] == CellState::Set) {
                    rec_.Read(cell, v);
                }
                const bool set = memory_.states[cell] == CellState::Set;
                const FileScalar kind = layout.Parts()[i].kind;
                if (kind == FileScalar::Real) {
                    values[i].real = set ? v.AsReal() : 0;
                } else if (kind == FileScalar::ShortStr) {
                    values[i].text = set ? std::string(StringOf(v)) : std::string();
                } else {
                    values[i].integer = set ? v.AsInteger() : 0;
                }
            }
        } else {
            const FileScalar kind = layout.Parts()[0].kind;
            if (kind == FileScalar::ShortStr) {
                values[0].text = EvalString(e);
            } else if (kind == FileScalar::Real) {
                const Value v = Eval(e, false);
                // An integer written to a file of reals is converted by value: 3 becomes 3.0. Its
                // Value holds an integer, so it must not be read as a real.
                values[0].real =
                    e.type == ValueType::Integer ? static_cast<double>(v.AsInteger()) : v.AsReal();
            } else {
                const std::int64_t n = Eval(e, false).AsInteger();
                // The check applies to the type of the file's elements and not to that of the
                // expression: 300 written to a file with elements 0..255 fails.
                if (element.ranged && (n < element.from || n > element.to)) {
                    Fail("Значение " + std::to_string(n) + " вне диапазона записей файла «" +
                         Name(key) + "»: от " + std::to_string(element.from) + " до " +
                         std::to_string(element.to) + " (ошибка выполнения 201 Free Pascal).");
                }
                values[0].integer = n;
            }
        }
        // A record goes into the file before the next argument is evaluated, so each one lands
        // where the one before it ended.
        PutRecord(f, key, layout.Encode(values));
    }
    Close();
}

// A record's bytes put where the file stands (over what was there, or past its end), kept as a
// change of this step so that the file can be shown as it was before.
void Tracer::PutRecord(FileVar& f, std::uint32_t key, const std::string& bytes) {
    FileOpening& o = OpeningOf(f);
    // The limit is on where the record would end, not on how much was written: overwriting the
    // same record many times does not reach it.
    if (f.pos + bytes.size() > kMaxFileBytes) {
        Fail("Программа записала в файл " + FileName(f) + " слишком много: больше " +
             SizeInRussian(kMaxFileBytes) + ".");
    }
    // Overwriting costs double, because the old bytes are kept beside the new: 12 bytes at the end
    // add 12 to the total, and 12 over an existing record add 24.
    KeepFileText(bytes.size() + (f.pos < o.text.size() ? bytes.size() : 0));
    FileOpening::Change c;
    c.step = static_cast<std::uint32_t>(rec_.StepCount());
    c.at = static_cast<std::uint32_t>(f.pos);
    c.length = static_cast<std::uint32_t>(bytes.size());
    // Together with before this is enough to go back: put the old bytes at their place again and
    // cut the text to its former length.
    c.sizeBefore = static_cast<std::uint32_t>(o.text.size());
    if (f.pos < o.text.size()) {
        // substr stops at the end of the text, so a record that reaches past it keeps just the
        // part that was there.
        c.before = o.text.substr(f.pos, bytes.size());
    }
    if (o.text.size() < f.pos + bytes.size()) {
        // After a seek past the end the gap is filled with zero bytes: with 12 bytes in the file
        // and a record of 12 put at 36, bytes 12 to 35 become zero. Growing has to come first, as
        // replace throws when it starts beyond the end.
        o.text.resize(f.pos + bytes.size(), '\0');
    }
    o.text.replace(f.pos, bytes.size(), bytes);
    o.changes.push_back(std::move(c));
    f.pos += bytes.size();
    MarkFile(o, f.pos);
    ShowFileState(key, f);
}

// eof(f), filesize(f), filepos(f) of a typed file.
Value Tracer::TypedAsk(const Expr& e) {
    FileVar& f = OpenTyped(*e.args[0]);
    const std::size_t size = f.layout->Size();
    const std::size_t length = OpeningOf(f).text.size();
    switch (e.builtin) {
    case Builtin::FileSize:
        // Whole records are counted: 30 bytes with records of 12 give 2.
        return Value::Integer(static_cast<std::int64_t>(length / size));
    case Builtin::FilePos:
        return Value::Integer(static_cast<std::int64_t>(f.pos / size));
    default:
        // At or past the end, because seek may put the file beyond its last record.
        return Value::Integer(f.pos >= length ? 1 : 0);
    }
}

// seek(f, n): to record n (from 0); truncate(f): the file ends where it stands.
void Tracer::TypedProcedure(const Stmt& s, FileVar& f, std::uint32_t key) {
    // Called for its checks: below, f must be open and have a layout. The key is the same, so it
    // returns the f already at hand.
    OpenTyped(*s.file);
    const std::size_t size = f.layout->Size();
    FileOpening& o = OpeningOf(f);
    if (s.procedure == Procedure::Seek) {
        const std::int64_t n = Eval(*s.arguments[0], false).AsInteger();
        if (n < 0) {
            Fail("Номер записи в seek отрицательный: " + std::to_string(n) +
                 ". Записи файла считаются с 0.");
        }
        // Compared as a count of records before multiplying, so n * size cannot overflow. A number
        // past the end but within the limit is allowed, and the file grows when something is
        // written there.
        if (static_cast<std::uint64_t>(n) > kMaxFileBytes / size) {
            Fail("Номер записи в seek слишком велик: " + std::to_string(n) + ".");
        }
        f.pos = static_cast<std::size_t>(n) * size;
    } else if (f.pos < o.text.size()) {
        FileOpening::Change c;
        c.step = static_cast<std::uint32_t>(rec_.StepCount());
        c.at = static_cast<std::uint32_t>(f.pos);
        c.sizeBefore = static_cast<std::uint32_t>(o.text.size());
        // The whole tail is kept, and charged to the total, so the file can still be shown as it
        // was before this step.
        c.before = o.text.substr(f.pos);
        KeepFileText(c.before.size());
        o.text.resize(f.pos);
        o.changes.push_back(std::move(c));
    }
    // Marked even when nothing was cut, so the step still shows where the file stands.
    MarkFile(o, f.pos);
    ShowFileState(key, f);
    Close();
}

} // namespace rowswap::pascal::tracer

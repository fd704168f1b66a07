// Records: fields, with, whole records assigned and passed.

#include "checker_impl.h"

namespace rowswap::pascal::checker {

// The field of a record type with that name (any letter case), or -1.
int Checker::FindField(int record, const std::string& lower) const {
    // `lower` must already be in lower case, since only the field's own name is folded here.
    // Fields of a record inside a record sit in the same flat list under dotted names, so
    // birth.day matches as one string while birth alone gives -1.
    const RecordType& r = p_.records[static_cast<std::size_t>(record)];
    for (std::size_t k = 0; k < r.fields.size(); ++k) {
        if (LowerCase(r.fields[k].name) == lower) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

// A name inside with that is a field of one of its records (the innermost first): made
// that field.
bool Checker::WithField(Expr& e) {
    const std::string lower = LowerCase(e.name);
    // The loop counts down from the newest entry, so of two nested records that both have a field
    // x the inner one wins. With two entries, k takes 1, then 0.
    for (std::size_t k = with_.size(); k-- > 0;) {
        const int field = FindField(with_[k].record, lower);
        if (field >= 0) {
            // The level is the position in with_ counted from the outermost record, not the
            // distance from the innermost.
            e.withLevel = static_cast<int>(k);
            e.variable = with_[k].variable;
            e.local = with_[k].local;
            e.frameRoutine = with_[k].frameRoutine;
            // A name inside with has no dot to point at, so the messages of FieldShape are placed
            // at the name itself.
            e.opLine = e.range.line;
            e.opColumn = e.range.column;
            // This goes last: for a character of a string field FieldShape copies the variable,
            // frame and level from e into a new node, so they must be set by now.
            FieldShape(e, with_[k].record, field);
            return true;
        }
    }
    return false;
}

// p.mark, a[i].marks[j]: the record before the dot, then the field.
void Checker::FieldAccess(Expr& e) {
    // p.birth.day: a field of a record inside a record, laid out as the field birth.day.
    if (e.owner->kind == Expr::Kind::Field && e.owner->field < 0 && e.owner->args.empty() &&
        e.owner->owner) {
        // The names are joined before the owner is replaced, because the move below destroys the
        // node that holds the prefix. For p.a.b.c the name grows from c to b.c and then a.b.c,
        // while the owner ends as p.
        e.name = e.owner->name + "." + e.name;
        e.owner = std::move(e.owner->owner);
        return FieldAccess(e);
    }
    // with p do birth.day := 1: the inner record's field of a with's record.
    if (e.owner->kind == Expr::Kind::Name && !with_.empty()) {
        // The joined name is tried against the with records first, so their field birth.day takes
        // precedence over a variable named birth. On failure the short name is put back, because
        // the ordinary path below looks it up and shows it in messages.
        const std::string alone = e.name;
        e.name = e.owner->name + "." + alone;
        if (WithField(e)) {
            e.owner.reset();
            return;
        }
        e.name = alone;
    }
    Expr& owner = *e.owner;
    // The flag speaks for the next expression only, so it is set directly before the owner is
    // checked.
    recordWanted_ = true;
    Expression(owner);
    if (owner.kind == Expr::Kind::Call) { // f(…).x: the record has no place to be read from
        RecordCallValue(owner);
    }
    if (owner.recordType < 0 || owner.kind == Expr::Kind::Field) {
        Fail(e.opLine, e.opColumn,
             "«" + owner.name +
                 "» — не запись, у неё нет полей: точка с именем поля пишется "
                 "только после записи.");
    }
    const int field = FindField(owner.recordType, LowerCase(e.name));
    if (field < 0) {
        const RecordType& r = p_.records[static_cast<std::size_t>(owner.recordType)];
        // The dot is part of the prefix, so p.birth finds birth.day and suggests p.birth.day, but
        // a field named birthday does not match.
        const std::string inner = LowerCase(e.name) + ".";
        for (const Field& f : r.fields) {
            if (LowerCase(f.name).starts_with(inner)) {
                Fail(e.opLine, e.opColumn,
                     "Поле «" + e.name +
                         "» — запись внутри записи: её берут по полям, "
                         "например " +
                         owner.name + "." + f.name + ".");
            }
        }
        std::string names;
        for (const Field& f : r.fields) {
            names += (names.empty() ? "" : ", ") + f.name;
        }
        Fail(e.opLine, e.opColumn,
             "У записи " + (r.name == "record" ? std::string() : "«" + r.name + "» ") +
                 "нет поля «" + e.name + "»: её поля — " + names + ".");
    }
    // A field has no variable of its own: it lies in the owner's, so the owner's location is
    // copied. The owner node stays attached, and with it the indices of an element such as a[i].
    e.variable = owner.variable;
    e.local = owner.local;
    e.frameRoutine = owner.frameRoutine;
    FieldShape(e, owner.recordType, field);
}

// A field's indices against its shape; a field that is an array is used by its elements.
void Checker::FieldShape(Expr& e, int record, int index) {
    const Field& f =
        p_.records[static_cast<std::size_t>(record)].fields[static_cast<std::size_t>(index)];
    // p.name[1]: a character of a string field.
    if (f.type == ValueType::String &&
        e.args.size() == static_cast<std::size_t>(f.dimensions) + 1) {
        // One index more than the field has dimensions means that the last one picks a character:
        // name[1] has 0 + 1 indices, and names[2][1] in an array of strings has 1 + 1. The field
        // without that index moves into a new node.
        auto where = std::move(e.args.back());
        e.args.pop_back();
        auto whole = std::make_unique<Expr>();
        whole->kind = Expr::Kind::Field;
        whole->name = e.name;
        whole->range = e.range;
        whole->opLine = e.opLine;
        whole->opColumn = e.opColumn;
        whole->owner = std::move(e.owner);
        whole->args = std::move(e.args);
        whole->variable = e.variable;
        whole->local = e.local;
        whole->frameRoutine = e.frameRoutine;
        whole->withLevel = e.withLevel;
        // The new node has exactly as many indices as the field has dimensions, so this call
        // cannot come back into this branch. It checks the array indices before the character's
        // index is checked.
        FieldShape(*whole, record, index);
        Expression(*where);
        if (where->type != ValueType::Integer) {
            Fail(where->range.line, where->range.column, CharIndexNotInteger(where->type));
        }
        // The node e is reused in place as the character access, with the string first and the
        // index second, so whoever holds e needs no change.
        e.args.clear();
        e.variable = whole->variable;
        e.local = whole->local;
        e.frameRoutine = whole->frameRoutine;
        e.args.push_back(std::move(whole));
        e.args.push_back(std::move(where));
        e.kind = Expr::Kind::CharAt;
        e.type = ValueType::Char;
        return;
    }
    if (f.dimensions == 0 && !e.args.empty()) {
        Fail(e.opLine, e.opColumn, "Поле «" + f.name + "» — не массив, у него нет индексов.");
    }
    if (f.dimensions > 0 && e.args.empty()) {
        Fail(e.opLine, e.opColumn,
             "Массив «" + f.name + "» используется целиком: укажите индекс, например " + f.name +
                 (f.dimensions == 1 ? "[i]." : "[i, j]."));
    }
    // The two checks above have dealt with zero on either side alone, so a mismatch here is
    // between nonzero counts, such as a[i] for a field of two dimensions.
    if (static_cast<int>(e.args.size()) != f.dimensions) {
        Fail(e.opLine, e.opColumn,
             "У массива «" + f.name + "» " + (f.dimensions == 1 ? "один индекс" : "два индекса") +
                 ", а указано " + std::to_string(e.args.size()) + ".");
    }
    for (auto& i : e.args) {
        Expression(*i);
        if (i->type != ValueType::Integer) {
            Fail(i->range.line, i->range.column,
                 "Индекс массива должен быть целым, а здесь " + std::string(TypeName(i->type)) +
                     ".");
        }
    }
    e.kind = Expr::Kind::Field;
    // An index of zero or more marks the field as resolved; FieldAccess joins names only while it
    // is still negative.
    e.field = index;
    // A resolved field is never a whole record, because inner records are laid out as dotted
    // fields. The checks for whole records in this part rely on that.
    e.recordType = -1;
    e.type = f.type;
    e.enumType = f.enumType;
    if (f.type == ValueType::Set) {
        SetShape(e, f.members);
    }
    if (f.ranged) {
        // The key is the node's address, so the range can be found only through this very node,
        // not through a copy of it.
        ranges_[&e] = {f.from, f.to};
    }
}

// A function's record where only a record variable can stand.
[[noreturn]] void Checker::RecordCallValue(const Expr& call) {
    const std::string& name = p_.routines[static_cast<std::size_t>(call.routine)].name;
    Fail(call.range.line, call.range.column,
         "Функция «" + name +
             "» возвращает запись: её значение присваивают записи того же типа, например "
             "p := " +
             name + "(…), а поля берут уже у неё.");
}

// A whole record where only its fields can go.
[[noreturn]] void Checker::WholeRecord(const Expr& e, const std::string& shown, int record) {
    // The record must have at least one field, as the first serves as the example in the message.
    const RecordType& r = p_.records[static_cast<std::size_t>(record)];
    Fail(e.range.line, e.range.column,
         "«" + shown +
             "» — запись, и здесь она взята целиком: запись можно только присвоить записи "
             "того же типа или передать в процедуру, а сравнивать, выводить и читать — её "
             "поля, например " +
             shown + "." + r.fields.front().name + ".");
}

// A record parameter: a record variable or element of its type, passed whole.
void Checker::RecordArgument(Expr& a, const Variable& param, const std::string& who) {
    const std::string& type = p_.records[static_cast<std::size_t>(param.record)].name;
    const auto notAVariable = [&] {
        Fail(a.range.line, a.range.column,
             who + " — запись типа " + type +
                 ": передайте переменную этого типа или элемент массива таких записей" +
                 (a.kind == Expr::Kind::Call ? " (значение функции сохраните сначала в "
                                               "переменной: t := f(…))."
                                             : "."));
    };
    // This tests the form before Expression resolves it. A bare name may still turn out to be a
    // call, or a field of a with record, which is why the kind is tested again afterwards.
    if (a.kind != Expr::Kind::Name && a.kind != Expr::Kind::Element) {
        notAVariable();
    }
    recordWanted_ = true;
    Expression(a);
    if (a.kind == Expr::Kind::Call) { // a function without parameters
        notAVariable();
    }
    // Types are compared by their index in the program's records, so two record types with the
    // same fields but different indices do not match.
    if (a.recordType != param.record || a.kind == Expr::Kind::Field) {
        Fail(a.range.line, a.range.column,
             who + " — запись типа " + type + ", а «" + a.name + "» — " +
                 (a.recordType >= 0 && a.kind != Expr::Kind::Field ? "запись другого типа."
                                                                   : "не запись."));
    }
    // readOnly_ holds indices of global variables only. Without the test of a.local, a local
    // variable with index 3 would be mistaken for the global one with index 3.
    if (param.passing == Passing::Var &&
        (a.kind == Expr::Kind::Variable || a.kind == Expr::Kind::Element) && !a.local &&
        readOnly_.count(a.variable) != 0) {
        Fail(a.range.line, a.range.column, ReadOnlyToVar(VariableOf(a).name, param.name));
    }
    if (param.passing == Passing::Var && VariableOf(a).passing == Passing::Const) {
        Fail(a.range.line, a.range.column, ConstToVar(VariableOf(a).name, param.name));
    }
}

// p := q, a[i] := a[j]: a whole record copied, of the same type.
void Checker::RecordAssignment(Stmt& s, int loop) {
    // The target must have been checked already and be a whole record, since its recordType is
    // used as an index at once.
    const Expr& t = *s.target;
    const RecordType& r = p_.records[static_cast<std::size_t>(t.recordType)];
    recordWanted_ = true;
    Expression(*s.value);
    if (s.value->recordType < 0 || s.value->kind == Expr::Kind::Field) {
        Fail(s.assignLine, s.assignColumn,
             "«" + t.name + "» — запись типа " + r.name +
                 ": ей можно присвоить только другую запись этого типа, а значения "
                 "присваиваются её полям, например " +
                 t.name + "." + r.fields.front().name + " := ….");
    }
    // A call is not refused here, unlike in FieldAccess and With: p := f(…) passes when the
    // function gives a record of the target's type.
    if (s.value->recordType != t.recordType) {
        Fail(s.assignLine, s.assignColumn,
             "«" + t.name + "» — запись типа " + r.name + ", а «" + s.value->name +
                 "» — запись типа " +
                 p_.records[static_cast<std::size_t>(s.value->recordType)].name +
                 ": присвоить можно только запись того же типа.");
    }
    AddSite(s, StepKind::Assign, loop);
}

// with r do: inside, the fields of r are named alone; r is chosen once, on entry.
void Checker::With(Stmt& s, int loop) {
    // The depth is kept so that exactly the records of this statement are dropped at the end:
    // inside one outer with, `with a, b do` grows the list from 1 to 3 and then returns it to 1.
    const std::size_t outer = with_.size();
    for (auto& r : s.records) {
        recordWanted_ = true;
        Expression(*r);
        if (r->recordType < 0 || r->kind == Expr::Kind::Field) {
            Fail(r->range.line, r->range.column,
                 "После with нужна запись, а «" + r->name + "» — не запись.");
        }
        // The record type was tested first, so this message is given only for a call that does
        // yield a record.
        if (r->kind == Expr::Kind::Call) {
            RecordCallValue(*r);
        }
        // Each record is added before the next one is checked, so in `with p, a[n] do` the n may
        // be a field of p. The order of adding also fixes the level that WithField stores.
        with_.push_back(WithScope{r->recordType, r->variable, r->local, r->frameRoutine});
    }
    AddSite(s, StepKind::With, loop);
    // The body is checked while the records are still in the list, and it gets the same loop,
    // since with opens none of its own.
    Statement(*s.body[0], loop);
    with_.resize(outer);
}

} // namespace rowswap::pascal::checker

-- The server's bodies of the ERP routines that queries call inside themselves (the readers): the server
-- cannot call back into the client for every row, so on PostgreSQL these run on the server instead of the
-- C++ routines of routines_korva.cpp, routines_fatura.cpp and routines_financeiro.cpp. The C++ routines
-- are the reference: each body gives what its routine gives, and a test compares the two.
--
-- A call reaches the server under the routine's lower-case dotted name, quoted as one identifier in schema
-- public ("korva.permissao_empresa"(x)). The helpers are public.korva_rt_*.
--
-- What holds throughout:
--   * an empty text result is NULL, and an empty text argument counts as NULL, as in Oracle;
--   * what the client reads as a double is computed here in numeric and rounded as the client rounds
--     (korva_rt_round2), and a number turned into text is written as the client writes a double;
--   * the session's user, clock and package variables come from the settings the connection sends
--     (korva.user, korva.clock, korva.state_<key>);
--   * bodies name pg_catalog and korva_compat, and give operators typed operands: they run under the
--     caller's search_path, where korva_compat masks built-in functions and adds date operators.

-- ---------------------------------------------------------------------------------------------------------
-- Helpers
-- ---------------------------------------------------------------------------------------------------------

-- The user as the routines compare it: trimmed, upper case; none when the connection has no user (it then
-- sends a blank).
--@native postgresql
CREATE OR REPLACE FUNCTION public.korva_rt_user() RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT NULLIF(korva_compat.korva_qtrim(korva_compat.korva_user()), '')
$$;
/

-- decimalRound(x, 2) of the client: half away from zero, after taking x * 100 to the 15 significant digits
-- a double holds; from 1e13 up two places are beyond those digits and x keeps 15 of them, below 0.001
-- nothing remains.
--@native postgresql
CREATE OR REPLACE FUNCTION public.korva_rt_round2(x numeric) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    lead integer;
    scaled numeric;
BEGIN
    IF x = 0 THEN
        RETURN 0;
    END IF;
    lead := pg_catalog.floor(pg_catalog.log(pg_catalog.abs(x)))::integer;
    IF lead >= 13 THEN
        RETURN x::double precision::numeric;
    END IF;
    IF lead <= -4 THEN
        RETURN 0;
    END IF;
    scaled := x * 100;
    scaled := pg_catalog.round(scaled, 14 - pg_catalog.floor(pg_catalog.log(pg_catalog.abs(scaled)))::integer);
    RETURN pg_catalog.round(scaled, 0) * 0.01;
END
$$;
/

-- A number as the client writes a double: `shortest` as QVariant's text (the shortest digits that read
-- back as the same double, in exponent form only where that is shorter), otherwise with 15 significant
-- digits and the exponent form of %g (below 1e-4 or from 1e15). Exponents have two digits at least.
--@native postgresql
CREATE OR REPLACE FUNCTION public.korva_rt_double_text(x numeric, shortest boolean) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE
SET extra_float_digits = 1 AS $$
DECLARE
    d double precision := x::double precision;
    n numeric;
    t text;
    ip text;
    fp text;
    digits text;
    decpt integer;
    nd integer;
    e integer;
    fixed text;
    sci text;
BEGIN
    IF d = 0 THEN
        RETURN '0';
    END IF;
    -- float8 text is the shortest exact form (extra_float_digits > 0); float8 to numeric keeps 15 digits
    n := CASE WHEN shortest THEN d::text::numeric ELSE d::numeric END;
    t := pg_catalog.trim_scale(pg_catalog.abs(n))::text;
    ip := pg_catalog.split_part(t, '.', 1);
    fp := pg_catalog.split_part(t, '.', 2);
    IF ip = '0' THEN
        digits := pg_catalog.ltrim(fp, '0');
        decpt := pg_catalog.length(digits) - pg_catalog.length(fp);
    ELSE
        digits := pg_catalog.rtrim(ip || fp, '0');
        decpt := pg_catalog.length(ip);
    END IF;
    nd := pg_catalog.length(digits);
    IF decpt <= 0 THEN
        fixed := '0.' || pg_catalog.repeat('0', -decpt) || digits;
    ELSIF decpt >= nd THEN
        fixed := digits || pg_catalog.repeat('0', decpt - nd);
    ELSE
        fixed := pg_catalog.left(digits, decpt) || '.' || pg_catalog.substr(digits, decpt + 1);
    END IF;
    e := decpt - 1;
    sci := pg_catalog.left(digits, 1) || CASE WHEN nd > 1 THEN '.' || pg_catalog.substr(digits, 2) ELSE '' END
           || CASE WHEN e < 0 THEN 'e-' ELSE 'e+' END
           || CASE WHEN pg_catalog.abs(e) < 10 THEN '0' ELSE '' END || pg_catalog.abs(e)::text;
    IF (shortest AND pg_catalog.length(sci) < pg_catalog.length(fixed))
       OR (NOT shortest AND (decpt <= -4 OR decpt > 15)) THEN
        fixed := sci;
    END IF;
    RETURN CASE WHEN d < 0 THEN '-' ELSE '' END || fixed;
END
$$;
/

-- numberText of the client: whole numbers below 1e15 in full, others with 15 significant digits.
--@native postgresql
CREATE OR REPLACE FUNCTION public.korva_rt_number_text(x numeric) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
    SELECT CASE WHEN $1::double precision = 0 THEN '0'
                WHEN pg_catalog.abs($1::double precision) < 1e15
                     AND $1::double precision = pg_catalog.trunc($1::double precision)
                THEN $1::double precision::numeric::bigint::text
                ELSE public.korva_rt_double_text($1, false) END
$$;
/

-- Text as the client compares it without regard to case (simple case folding): upper then lower folds
-- the letters whose lower case differs from their folding (µ, ſ, ς); the dotted and dotless I fold to
-- themselves, so they stand apart first (as two noncharacters).
--@native postgresql
CREATE OR REPLACE FUNCTION public.korva_rt_fold(s text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS $$
    SELECT pg_catalog.lower(pg_catalog.upper(pg_catalog.translate($1, U&'\0131\0130', U&'\FDD0\FDD1')))
$$;
/

-- The letters and digits of a text as the client keeps them (QChar::isLetterOrNumber, UTF-16 unit by unit):
-- the categories L* and N* of Unicode 14 in the BMP, spelled out because the server's [[:alnum:]] follows
-- the C library (it keeps combining marks and drops ², ½); beyond the BMP nothing counts.
--@native postgresql
CREATE OR REPLACE FUNCTION public.korva_rt_letters_digits(s text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
BEGIN
    IF s OPERATOR(pg_catalog.~) '^[[:ascii:]]*$' THEN
        RETURN pg_catalog.regexp_replace(s, '[^0-9A-Za-z]', '', 'g');
    END IF;
    RETURN pg_catalog.regexp_replace(s, '[^0-9A-Za-z'
           || U&'\00AA\00B2\00B3\00B5\00B9\00BA\00BC-\00BE\00C0-\00D6\00D8-\00F6\00F8-\02C1\02C6-\02D1\02E0-\02E4'
           || U&'\02EC\02EE\0370-\0374\0376\0377\037A-\037D\037F\0386\0388-\038A\038C\038E-\03A1\03A3-\03F5'
           || U&'\03F7-\0481\048A-\052F\0531-\0556\0559\0560-\0588\05D0-\05EA\05EF-\05F2\0620-\064A\0660-\0669'
           || U&'\066E\066F\0671-\06D3\06D5\06E5\06E6\06EE-\06FC\06FF\0710\0712-\072F\074D-\07A5\07B1\07C0-\07EA'
           || U&'\07F4\07F5\07FA\0800-\0815\081A\0824\0828\0840-\0858\0860-\086A\0870-\0887\0889-\088E\08A0-\08C9'
           || U&'\0904-\0939\093D\0950\0958-\0961\0966-\096F\0971-\0980\0985-\098C\098F\0990\0993-\09A8'
           || U&'\09AA-\09B0\09B2\09B6-\09B9\09BD\09CE\09DC\09DD\09DF-\09E1\09E6-\09F1\09F4-\09F9\09FC\0A05-\0A0A'
           || U&'\0A0F\0A10\0A13-\0A28\0A2A-\0A30\0A32\0A33\0A35\0A36\0A38\0A39\0A59-\0A5C\0A5E\0A66-\0A6F'
           || U&'\0A72-\0A74\0A85-\0A8D\0A8F-\0A91\0A93-\0AA8\0AAA-\0AB0\0AB2\0AB3\0AB5-\0AB9\0ABD\0AD0\0AE0\0AE1'
           || U&'\0AE6-\0AEF\0AF9\0B05-\0B0C\0B0F\0B10\0B13-\0B28\0B2A-\0B30\0B32\0B33\0B35-\0B39\0B3D\0B5C\0B5D'
           || U&'\0B5F-\0B61\0B66-\0B6F\0B71-\0B77\0B83\0B85-\0B8A\0B8E-\0B90\0B92-\0B95\0B99\0B9A\0B9C\0B9E\0B9F'
           || U&'\0BA3\0BA4\0BA8-\0BAA\0BAE-\0BB9\0BD0\0BE6-\0BF2\0C05-\0C0C\0C0E-\0C10\0C12-\0C28\0C2A-\0C39'
           || U&'\0C3D\0C58-\0C5A\0C5D\0C60\0C61\0C66-\0C6F\0C78-\0C7E\0C80\0C85-\0C8C\0C8E-\0C90\0C92-\0CA8'
           || U&'\0CAA-\0CB3\0CB5-\0CB9\0CBD\0CDD\0CDE\0CE0\0CE1\0CE6-\0CEF\0CF1\0CF2\0D04-\0D0C\0D0E-\0D10'
           || U&'\0D12-\0D3A\0D3D\0D4E\0D54-\0D56\0D58-\0D61\0D66-\0D78\0D7A-\0D7F\0D85-\0D96\0D9A-\0DB1'
           || U&'\0DB3-\0DBB\0DBD\0DC0-\0DC6\0DE6-\0DEF\0E01-\0E30\0E32\0E33\0E40-\0E46\0E50-\0E59\0E81\0E82\0E84'
           || U&'\0E86-\0E8A\0E8C-\0EA3\0EA5\0EA7-\0EB0\0EB2\0EB3\0EBD\0EC0-\0EC4\0EC6\0ED0-\0ED9\0EDC-\0EDF\0F00'
           || U&'\0F20-\0F33\0F40-\0F47\0F49-\0F6C\0F88-\0F8C\1000-\102A\103F-\1049\1050-\1055\105A-\105D\1061'
           || U&'\1065\1066\106E-\1070\1075-\1081\108E\1090-\1099\10A0-\10C5\10C7\10CD\10D0-\10FA\10FC-\1248'
           || U&'\124A-\124D\1250-\1256\1258\125A-\125D\1260-\1288\128A-\128D\1290-\12B0\12B2-\12B5\12B8-\12BE'
           || U&'\12C0\12C2-\12C5\12C8-\12D6\12D8-\1310\1312-\1315\1318-\135A\1369-\137C\1380-\138F\13A0-\13F5'
           || U&'\13F8-\13FD\1401-\166C\166F-\167F\1681-\169A\16A0-\16EA\16EE-\16F8\1700-\1711\171F-\1731'
           || U&'\1740-\1751\1760-\176C\176E-\1770\1780-\17B3\17D7\17DC\17E0-\17E9\17F0-\17F9\1810-\1819'
           || U&'\1820-\1878\1880-\1884\1887-\18A8\18AA\18B0-\18F5\1900-\191E\1946-\196D\1970-\1974\1980-\19AB'
           || U&'\19B0-\19C9\19D0-\19DA\1A00-\1A16\1A20-\1A54\1A80-\1A89\1A90-\1A99\1AA7\1B05-\1B33\1B45-\1B4C'
           || U&'\1B50-\1B59\1B83-\1BA0\1BAE-\1BE5\1C00-\1C23\1C40-\1C49\1C4D-\1C7D\1C80-\1C88\1C90-\1CBA'
           || U&'\1CBD-\1CBF\1CE9-\1CEC\1CEE-\1CF3\1CF5\1CF6\1CFA\1D00-\1DBF\1E00-\1F15\1F18-\1F1D\1F20-\1F45'
           || U&'\1F48-\1F4D\1F50-\1F57\1F59\1F5B\1F5D\1F5F-\1F7D\1F80-\1FB4\1FB6-\1FBC\1FBE\1FC2-\1FC4'
           || U&'\1FC6-\1FCC\1FD0-\1FD3\1FD6-\1FDB\1FE0-\1FEC\1FF2-\1FF4\1FF6-\1FFC\2070\2071\2074-\2079'
           || U&'\207F-\2089\2090-\209C\2102\2107\210A-\2113\2115\2119-\211D\2124\2126\2128\212A-\212D\212F-\2139'
           || U&'\213C-\213F\2145-\2149\214E\2150-\2189\2460-\249B\24EA-\24FF\2776-\2793\2C00-\2CE4\2CEB-\2CEE'
           || U&'\2CF2\2CF3\2CFD\2D00-\2D25\2D27\2D2D\2D30-\2D67\2D6F\2D80-\2D96\2DA0-\2DA6\2DA8-\2DAE\2DB0-\2DB6'
           || U&'\2DB8-\2DBE\2DC0-\2DC6\2DC8-\2DCE\2DD0-\2DD6\2DD8-\2DDE\2E2F\3005-\3007\3021-\3029\3031-\3035'
           || U&'\3038-\303C\3041-\3096\309D-\309F\30A1-\30FA\30FC-\30FF\3105-\312F\3131-\318E\3192-\3195'
           || U&'\31A0-\31BF\31F0-\31FF\3220-\3229\3248-\324F\3251-\325F\3280-\3289\32B1-\32BF\3400-\4DBF'
           || U&'\4E00-\A48C\A4D0-\A4FD\A500-\A60C\A610-\A62B\A640-\A66E\A67F-\A69D\A6A0-\A6EF\A717-\A71F'
           || U&'\A722-\A788\A78B-\A7CA\A7D0\A7D1\A7D3\A7D5-\A7D9\A7F2-\A801\A803-\A805\A807-\A80A\A80C-\A822'
           || U&'\A830-\A835\A840-\A873\A882-\A8B3\A8D0-\A8D9\A8F2-\A8F7\A8FB\A8FD\A8FE\A900-\A925\A930-\A946'
           || U&'\A960-\A97C\A984-\A9B2\A9CF-\A9D9\A9E0-\A9E4\A9E6-\A9FE\AA00-\AA28\AA40-\AA42\AA44-\AA4B'
           || U&'\AA50-\AA59\AA60-\AA76\AA7A\AA7E-\AAAF\AAB1\AAB5\AAB6\AAB9-\AABD\AAC0\AAC2\AADB-\AADD\AAE0-\AAEA'
           || U&'\AAF2-\AAF4\AB01-\AB06\AB09-\AB0E\AB11-\AB16\AB20-\AB26\AB28-\AB2E\AB30-\AB5A\AB5C-\AB69'
           || U&'\AB70-\ABE2\ABF0-\ABF9\AC00-\D7A3\D7B0-\D7C6\D7CB-\D7FB\F900-\FA6D\FA70-\FAD9\FB00-\FB06'
           || U&'\FB13-\FB17\FB1D\FB1F-\FB28\FB2A-\FB36\FB38-\FB3C\FB3E\FB40\FB41\FB43\FB44\FB46-\FBB1\FBD3-\FD3D'
           || U&'\FD50-\FD8F\FD92-\FDC7\FDF0-\FDFB\FE70-\FE74\FE76-\FEFC\FF10-\FF19\FF21-\FF3A\FF41-\FF5A'
           || U&'\FF66-\FFBE\FFC2-\FFC7\FFCA-\FFCF\FFD2-\FFD7\FFDA-\FFDC'
           || ']', '', 'g');
END
$$;
/

-- ---------------------------------------------------------------------------------------------------------
-- KORVA: the session package, permissions, error messages, SO_NUMERO
-- ---------------------------------------------------------------------------------------------------------

-- The company SET_EMPRESA keeps in the session (package variable pkg_korva.empresa).
--@native postgresql
CREATE OR REPLACE FUNCTION public."korva.pkg_korva.get_empresa"() RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT NULLIF(pg_catalog.current_setting('korva.state_pkg_korva_empresa', true), '')::numeric
$$;
/

-- The user's restrictions: 0 where the user has no row or the column is empty.
--@native postgresql
CREATE OR REPLACE FUNCTION public."korva.pkg_korva.get_no_insert"() RETURNS numeric
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
    v numeric;
BEGIN
    SELECT p.no_insert INTO v FROM korva.usuario_permissao p WHERE p.username = public.korva_rt_user();
    RETURN COALESCE(v, 0);
END
$$;
/

--@native postgresql
CREATE OR REPLACE FUNCTION public."korva.pkg_korva.get_no_update"() RETURNS numeric
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
    v numeric;
BEGIN
    SELECT p.no_update INTO v FROM korva.usuario_permissao p WHERE p.username = public.korva_rt_user();
    RETURN COALESCE(v, 0);
END
$$;
/

--@native postgresql
CREATE OR REPLACE FUNCTION public."korva.pkg_korva.get_no_delete"() RETURNS numeric
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
    v numeric;
BEGIN
    SELECT p.no_delete INTO v FROM korva.usuario_permissao p WHERE p.username = public.korva_rt_user();
    RETURN COALESCE(v, 0);
END
$$;
/

-- 1 when the user may see the company, else 0 (no company given: -1, as the client takes it).
--@native postgresql
CREATE OR REPLACE FUNCTION public."korva.permissao_empresa"(empresa numeric) RETURNS numeric
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM korva.usuario_empresa u
                WHERE u.username = public.korva_rt_user() AND u.codigo_empresa = COALESCE(empresa, -1)) THEN
        RETURN 1;
    END IF;
    RETURN 0;
END
$$;
/

-- The message to show for an error: an application error's own text (after "ORA-20nnn:", up to the next
-- ORA- line), else the first MENSAGEM_ERRO whose pattern the message contains, else the message itself.
-- The client's expressions match ASCII digits and white space only, and it trims Unicode white space.
--@native postgresql
CREATE OR REPLACE FUNCTION public."korva.pkg_erro.mensagem_erro"(message text) RETURNS text
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
    after_code integer;
    app text;
    next_ora integer;
    folded text;
    result text;
BEGIN
    IF message IS NULL OR message = '' THEN
        RETURN NULL;
    END IF;
    after_code := pg_catalog.regexp_instr(message, 'ORA-20[0-9]{3}:[ \t\n\v\f\r]*', 1, 1, 1);
    IF after_code > 0 THEN
        app := pg_catalog.substr(message, after_code);
        next_ora := pg_catalog.regexp_instr(app, '\n[ \t\n\v\f\r]*ORA-[0-9]{5}');
        IF next_ora > 0 THEN
            app := pg_catalog.left(app, next_ora - 1);
        END IF;
        app := korva_compat.korva_qtrim(app);
        IF app <> '' THEN
            RETURN app;
        END IF;
    END IF;
    folded := public.korva_rt_fold(message);
    SELECT m.mensagem INTO result
      FROM korva.mensagem_erro m
     WHERE pg_catalog.strpos(folded, public.korva_rt_fold(m.padrao)) > 0
     ORDER BY m.id_mensagem_erro
     LIMIT 1;
    IF FOUND THEN
        RETURN NULLIF(result, '');
    END IF;
    RETURN message;
END
$$;
/

-- A number where the message goes: its text as the client writes a double.
--@native postgresql
CREATE OR REPLACE FUNCTION public."korva.pkg_erro.mensagem_erro"(message numeric) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT public."korva.pkg_erro.mensagem_erro"(public.korva_rt_double_text($1, true))
$$;
/

-- The ASCII digits of a text, NULL when there are none.
--@native postgresql
CREATE OR REPLACE FUNCTION public."korva.so_numero"(s text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT NULLIF(pg_catalog.regexp_replace($1, '[^0-9]', '', 'g'), '')
$$;
/

-- A number: the digits of its text as the client writes a double (1e+20 gives 120).
--@native postgresql
CREATE OR REPLACE FUNCTION public."korva.so_numero"(s numeric) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT public."korva.so_numero"(public.korva_rt_double_text($1, true))
$$;
/

-- ---------------------------------------------------------------------------------------------------------
-- KORVA_FIS
-- ---------------------------------------------------------------------------------------------------------

-- The shipped-goods invoice numbers of a CT-e in their order, ", " between them: as many as fit whole in
-- 4000 characters.
--@native postgresql
CREATE OR REPLACE FUNCTION public."korva_fis.concatena_nota_embarque"(cte numeric) RETURNS text
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
    nota numeric;
    joined text := '';
    candidate text;
BEGIN
    FOR nota IN SELECT n.numero_nota FROM korva_fis.cte_nota_fiscal n
                 WHERE n.id_cte = COALESCE(cte, -1)
                 ORDER BY n.id_cte_nota_fiscal
    LOOP
        candidate := public.korva_rt_number_text(COALESCE(nota, 0));
        IF joined <> '' THEN
            candidate := joined || ', ' || candidate;
        END IF;
        EXIT WHEN pg_catalog.length(candidate) > 4000;
        joined := candidate;
    END LOOP;
    RETURN NULLIF(joined, '');
END
$$;
/

-- ---------------------------------------------------------------------------------------------------------
-- KORVA_FIN
-- ---------------------------------------------------------------------------------------------------------

-- Amount still open at the end of the given day (every settlement when no day is given), never below 0;
-- NULL for an unknown title. The client truncates the day number toward zero: before 1899-12-30 a time of
-- day takes the end of the next day.
--@native postgresql
CREATE OR REPLACE FUNCTION public."korva_fin.pkg_titulo_receber.valor_aberto"(titulo numeric, dia timestamp)
RETURNS numeric
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
    limite timestamp;
    v numeric;
BEGIN
    IF dia IS NOT NULL THEN
        limite := pg_catalog.date_trunc('day', dia) + interval '1 day';
        IF dia < timestamp '1899-12-30 00:00:00' AND dia <> pg_catalog.date_trunc('day', dia) THEN
            limite := limite + interval '1 day';
        END IF;
    END IF;
    SELECT t.valor - COALESCE((SELECT pg_catalog.sum(b.valor) FROM korva_fin.titulo_receber_baixa b
                                WHERE b.sequencial_titulo_receber = t.sequencial_titulo_receber
                                  AND (limite IS NULL OR b.data_baixa < limite)), 0)
      INTO v
      FROM korva_fin.titulo_receber t
     WHERE t.sequencial_titulo_receber = titulo;
    IF v IS NULL THEN
        RETURN NULL;
    END IF;
    RETURN GREATEST(0, public.korva_rt_round2(v));
END
$$;
/

--@native postgresql
CREATE OR REPLACE FUNCTION public."korva_fin.pkg_titulo_receber.valor_aberto"(titulo numeric) RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT public."korva_fin.pkg_titulo_receber.valor_aberto"($1, NULL::timestamp)
$$;
/

-- The open amount plus, after the due date, the fine (once) and the daily interest for each day late, to
-- the given day or today. CONFIG_KORVA (one row) tells whether each is a percentage of the open amount
-- (METODO_A for the fine, METODO_C for the interest) or an amount.
--@native postgresql
CREATE OR REPLACE FUNCTION public."korva_fin.pkg_titulo_receber.valor_atualizado"(titulo numeric, dia timestamp)
RETURNS numeric
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
    aberto numeric;
    vencimento timestamp;
    mora_base numeric;
    multa_base numeric;
    calculo_mora text;
    calculo_multa text;
    dias integer;
    multa numeric;
    mora_dia numeric;
BEGIN
    aberto := public."korva_fin.pkg_titulo_receber.valor_aberto"(titulo, dia);
    IF aberto IS NULL THEN
        RETURN NULL;
    END IF;
    SELECT t.data_vencimento, t.mora_diaria, t.multa, k.calculo_mora, k.calculo_multa
      INTO vencimento, mora_base, multa_base, calculo_mora, calculo_multa
      FROM korva_fin.titulo_receber t
      LEFT JOIN korva.config_korva k ON true
     WHERE t.sequencial_titulo_receber = titulo
     LIMIT 1;
    dias := COALESCE(dia, korva_compat.korva_sysdate())::date - vencimento::date;
    IF dias <= 0 OR aberto <= 0 THEN
        RETURN aberto;
    END IF;
    multa := CASE WHEN calculo_multa = 'METODO_A' THEN aberto * COALESCE(multa_base, 0) * 0.01
                  ELSE COALESCE(multa_base, 0) END;
    mora_dia := CASE WHEN calculo_mora = 'METODO_C' THEN aberto * COALESCE(mora_base, 0) * 0.01
                     ELSE COALESCE(mora_base, 0) END;
    RETURN public.korva_rt_round2(aberto + multa + mora_dia * dias);
END
$$;
/

--@native postgresql
CREATE OR REPLACE FUNCTION public."korva_fin.pkg_titulo_receber.valor_atualizado"(titulo numeric) RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT public."korva_fin.pkg_titulo_receber.valor_atualizado"($1, NULL::timestamp)
$$;
/

-- The cedente code as the bank prints it: its letters and digits, the last one apart ("body-digit"), the
-- body zero-filled to the bank's width (Caixa 6, Sicoob 7, Banco do Brasil and Santander 8; the bank code
-- truncated to a whole number). Shorter than two characters it stays as it is.
--@native postgresql
CREATE OR REPLACE FUNCTION public."korva_fin.pkg_remessa.formata_codigo_cedente"(banco numeric, codigo text)
RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
    code text;
    body text;
    width integer;
BEGIN
    IF codigo IS NULL OR codigo = '' THEN
        RETURN NULL;
    END IF;
    code := public.korva_rt_letters_digits(codigo);
    IF pg_catalog.length(code) < 2 THEN
        RETURN NULLIF(code, '');
    END IF;
    body := pg_catalog.left(code, -1);
    width := CASE pg_catalog.trunc(banco) WHEN 104 THEN 6 WHEN 756 THEN 7 WHEN 1 THEN 8 WHEN 33 THEN 8 ELSE 0 END;
    IF pg_catalog.length(body) < width THEN
        body := pg_catalog.repeat('0', width - pg_catalog.length(body)) || body;
    END IF;
    RETURN body || '-' || pg_catalog.right(code, 1);
END
$$;
/

-- A number as the code: its text as the client writes a double.
--@native postgresql
CREATE OR REPLACE FUNCTION public."korva_fin.pkg_remessa.formata_codigo_cedente"(banco numeric, codigo numeric)
RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
    SELECT public."korva_fin.pkg_remessa.formata_codigo_cedente"($1, public.korva_rt_double_text($2, true))
$$;
/

-- The instalment of a title among those of the same number, company and customer, by due date and then
-- by title: "001", "002", ... (wider from 1000 on); NULL for an unknown title.
--@native postgresql
CREATE OR REPLACE FUNCTION public."korva_fin.parcela"(titulo numeric) RETURNS text
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
    t record;
    anteriores bigint;
BEGIN
    SELECT r.numero_titulo, r.codigo_empresa, r.codigo_cliente, r.data_vencimento INTO t
      FROM korva_fin.titulo_receber r
     WHERE r.sequencial_titulo_receber = titulo;
    IF NOT FOUND THEN
        RETURN NULL;
    END IF;
    SELECT pg_catalog.count(*) INTO anteriores
      FROM korva_fin.titulo_receber r
     WHERE r.numero_titulo = t.numero_titulo AND r.codigo_empresa = t.codigo_empresa
       AND r.codigo_cliente = t.codigo_cliente
       AND (r.data_vencimento < t.data_vencimento
            OR (r.data_vencimento = t.data_vencimento AND r.sequencial_titulo_receber < titulo));
    RETURN pg_catalog.lpad((anteriores + 1)::text, GREATEST(3, pg_catalog.length((anteriores + 1)::text)), '0');
END
$$;
/

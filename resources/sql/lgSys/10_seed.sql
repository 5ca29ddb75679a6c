-- The rows a new installation starts with.

-- The shipped operator. Its initial password is a build setting (empty by default); the login
-- accepts the plain value once and replaces it by a salted hash.
INSERT INTO urGL (bh, mc, xh, mm, IsAdmin, qx) VALUES ('1', '管理员', 1, '@ADMIN_INITIAL_PWD@', 1, '');

-- Common summary phrases; py holds the pinyin initials of the first 6 characters.
INSERT INTO zyGL (mc, py, wb) VALUES
    ('提取现金', 'tqxj', ''),
    ('现金存入银行', 'xjcryx', ''),
    ('报销差旅费', 'bxclf', ''),
    ('预借差旅费', 'yjclf', ''),
    ('报销办公费', 'bxbgf', ''),
    ('购买办公用品', 'gmbgyp', ''),
    ('支付水电费', 'zfsdf', ''),
    ('支付货款', 'zfhk', ''),
    ('收到货款', 'sdhk', ''),
    ('支付往来款', 'zfwlk', ''),
    ('收到往来款', 'sdwlk', ''),
    ('销售商品', 'xssp', ''),
    ('材料入库', 'clrk', ''),
    ('计提工资', 'jtgz', ''),
    ('发放工资', 'ffgz', ''),
    ('缴纳社会保险', 'jnshbx', ''),
    ('缴纳住房公积金', 'jnzfgj', ''),
    ('缴纳税金', 'jnsj', ''),
    ('支付利息', 'zflx', ''),
    ('银行手续费', 'yxsxf', ''),
    ('计提折旧', 'jtzj', ''),
    ('结转成本', 'jzcb', ''),
    ('结转损益', 'jzsy', ''),
    ('结转本年利润', 'jzbnlr', '');

-- Bill types of journal lines.
INSERT INTO billGL (mc) VALUES
    ('现金支票'), ('转账支票'), ('电汇'), ('信汇'), ('银行汇票'), ('商业汇票'),
    ('银行本票'), ('委托收款'), ('托收承付'), ('网上银行'), ('其他');

-- Currencies; their month-end rates are entered by the operator (0 means not entered).
INSERT INTO wbGL2 (mc) VALUES ('美元'), ('欧元'), ('日元'), ('港币'), ('英镑');
